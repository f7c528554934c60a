#include "run/row_job.h"

#include "core/line_walk.h"
#include "core/recipe_walk.h"
#include "core/replacement_places.h"
#include "platform/file_permissions.h"
#include "platform/xxh128.h"
#include "run/change_collector.h"
#include "run/original_hash.h"
#include "run/row_file_system.h"
#include "records/run_record.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace {

RowOutcome Failed(std::string reason) { return RowOutcome::done(RowStatus::Failed, std::move(reason)); }
RowOutcome Done(RowStatus status, std::shared_ptr<const RowChange> change = {})
{
    RowOutcome outcome = RowOutcome::done(status);
    outcome.change = std::move(change);
    return outcome;
}
RowOutcome Ended(RowOutcome::Kind kind) { return RowOutcome::ended(kind); }

// The text of a review's lost-update refusal.
constexpr const char* kChangedSinceReviewReason = "the file was changed on disk after the review";
constexpr const char* kDiffNotKeptReason = "the diff could not be kept in a temporary file";

// One row on its way through the stages. A stage that ends the row answers its outcome.
struct RowWork {
    const RowContext& context;
    std::size_t row;
    const std::string& path;
    WalkHost& host;
    RowGate& gate;
    RowFileSystem files;  // loads and saves go through it, so a file changed meanwhile is not overwritten
    SaveForm form;
    Document document;
    std::optional<DocumentWalk> walk;
    // A file that can be written while it is walked is walked only up to its first change
    // before it is written: the rest of the walk happens as it is written.
    bool streams = false;

    RowOutcome fails(Question question, const std::string& at, std::string reason)
    {
        gate.ask({question, at, reason});
        return Failed(std::move(reason));
    }
    // One file too big for the memory left fails alone; its temporaries went as the stack unwound.
    RowOutcome outOfMemory() { return fails(Question::FailedSave, path, std::strerror(ENOMEM)); }
    bool changedWhileRead() const { return ChangedWhileRead(context.files, path, document.bytes); }
    // A recipe of several steps is walked before the save, and has no walk left then.
    bool walkFailed() const { return walk && walk->outcome().failed(); }
    std::size_t stepsReplaced = 0;  // a recipe's or approved bytes', once known
    StepReplacements eachStepReplaced = {};
    const std::string* approved = nullptr;  // the bytes a review approved, written instead of a walk's
    // Where the walk replaced, kept only for a capture of the bytes (a review).
    ReplacementPlaces places = {};
    ReplacementPlaces* placesKept() { return context.options.captures == ChangeCapture::Bytes ? &places : nullptr; }
    // Known once the file is written: a streamed walk goes on as it is.
    std::size_t replacements() const { return walk ? walk->outcome().replacements : stepsReplaced; }
    StepReplacements stepReplacements() const
    {
        return walk ? OneStepReplacements(context.task, walk->outcome().replacements) : eachStepReplaced;
    }
};
using Stage = std::optional<RowOutcome>;

bool ChangedSinceReview(const RowContext& context, const std::string& path, const FileBytes& bytes)
{
    if (!context.expectedContent)
        return false;
    const auto expected = context.expectedContent->find(path);
    return expected != context.expectedContent->end() && Xxh128Hex(bytes.view()) != expected->second;
}

Stage Load(RowWork& work)
{
    if (PathTooLong(work.path)) {
        work.gate.started();
        return work.fails(Question::FailedRead, work.path, CannotBeReadText(std::strerror(ENAMETOOLONG)));
    }
    std::string reason;
    // A file gone since the list was made is asked after only when its read fails:
    // one look less for every file that is there.
    const LoadResult loaded = LoadText(work.files, work.path, work.document, reason, work.context.task.save.Encoding);
    if (loaded == LoadResult::Failed && !work.context.files.fileExists(work.path))
        return Ended(RowOutcome::Kind::Missing);
    work.gate.started();
    switch (loaded) {
    case LoadResult::Failed: return work.fails(Question::FailedRead, work.path, CannotBeReadText(reason));
    // A file the chosen encoding would not read and write back the same is left as it is.
    case LoadResult::Refused: return work.fails(Question::FailedRead, work.path, reason);
    case LoadResult::Binary: return RowOutcome::done(RowStatus::Skipped, kBinaryFileReason);
    case LoadResult::Text: break;
    }
    if (ChangedSinceReview(work.context, work.path, work.document.bytes))
        return work.fails(Question::FailedSave, work.path, kChangedSinceReviewReason);
    return std::nullopt;
}

// The walk's answer, the same for one edit and for a recipe's steps.
Stage Walked(RowWork& work, const WalkOutcome& walked)
{
    if (work.changedWhileRead())
        return work.fails(Question::FailedRead, work.path, CannotBeReadText(kChangedWhileReadReason));
    // A walk that ran past the matcher's limits leaves its file as it was.
    if (walked.failed()) {
        work.gate.walkFailed({Question::FailedSave, work.path, walked.failure});
        return Failed(walked.failure);
    }
    if (!walked.changed || work.host.StopRequested())
        return Done(RowStatus::Unchanged);
    return std::nullopt;
}

// A recipe of several steps: each walks the whole document in memory, in turn, and the
// save then writes what the last one left, as a walk to the end leaves it for any edit.
Stage WalkSteps(RowWork& work)
{
    work.streams = false;
    RecipeOutcome walked =
        WalkRecipe(work.document.buffer, work.context.task, work.host, work.context.finds, {}, work.placesKept());
    work.stepsReplaced = walked.replacements;
    work.eachStepReplaced = std::move(walked.steps);
    return Walked(work, walked);
}

Stage Walk(RowWork& work)
{
    const std::optional<OneEdit> edit = OneEditOf(work.context.task, work.context.finds);
    if (!edit)
        return WalkSteps(work);
    work.streams = SavesWhileWalking(work.document, work.form);
    work.walk.emplace(work.document.buffer, *edit->edit, work.host, edit->finds,
                      GateSettings{kGateWindowBytes, work.context.options.search});
    if (ReplacementPlaces* places = work.placesKept()) {
        places->beginWalk(StepIndexOf(work.context.task, edit->edit));
        work.walk->placeReplacements(places);
    }
    if (work.streams)
        work.walk->untilChanged(DocumentWalk::PassedLines::Released);
    else
        work.walk->toEnd();
    return Walked(work, work.walk->outcome());
}

ChangeCollector::Counter CounterFor(const RowWork& work)
{
    return work.streams ? ChangeCollector::Counter::Writer : ChangeCollector::Counter::Collector;
}

// A dry run walks the rest of the file as a save would, into the capture instead of a file.
RowOutcome Capture(RowWork& work)
{
    const ChangeCapture captures = work.context.options.captures;
    ChangeCollector collector(captures, work.path, work.document.bytes, CounterFor(work));
    const ByteSink collect = [&collector](std::string_view piece) { collector.add(piece); };
    std::optional<std::size_t> counted;
    if (work.streams) {
        std::size_t edits = 0;
        if (const IoStatus walked = WriteWhileWalking(work.document, *work.walk, collect, &edits); !walked)
            return walked.stopped ? Ended(RowOutcome::Kind::Abandoned)
                                  : work.fails(Question::FailedSave, work.path, walked.reason);
        counted = edits;
    } else if (const IoStatus written = WriteDocument(work.document, work.form, collect); !written) {
        return work.fails(Question::FailedSave, work.path, written.reason);
    }
    if (work.streams && work.changedWhileRead())
        return work.fails(Question::FailedRead, work.path, CannotBeReadText(kChangedWhileReadReason));
    if (captures == ChangeCapture::None)
        return Done(RowStatus::Changed);
    std::shared_ptr<RowChange> change = collector.finish(counted);
    if (!change)
        return work.fails(Question::FailedSave, work.path, kDiffNotKeptReason);
    change->replacements = work.replacements();
    change->stepReplacements = work.stepReplacements();
    if (work.placesKept())
        change->places = work.places.take();
    return Done(RowStatus::Changed, std::move(change));
}

// Where a row's edit and its backup go, named in list order.
struct RowOutputs {
    std::string target, backup;
    std::optional<unsigned> permissions;  // the original's, for the record and the summary
};

// A preview goes beside its file, under the first free name; nothing else is named.
Stage NamePreview(RowWork& work, RowOutputs& outputs)
{
    FileSystem& files = work.context.files;
    const std::optional<std::string> preview = PreviewPathFor(
        work.path, [&files](const std::string& candidate) { return files.fileExists(candidate) || files.isLink(candidate); });
    if (!preview)
        return work.fails(Question::FailedSave, work.path, "no free preview name");
    outputs.target = *preview;
    return std::nullopt;
}

Stage NameOutputs(RowWork& work, RowOutputs& outputs)
{
    if (work.context.options.writes == RunWrites::Preview)
        return NamePreview(work, outputs);
    const SaveSettings& save = work.context.task.save;
    // Taken before naming, which may make a read-only original writable.
    if (save.OverwriteOriginal)
        outputs.permissions = work.document.bytes.permissions ? work.document.bytes.permissions
                                                              : PermissionBitsOf(work.path);
    const NameTaken taken = work.gate.beginNaming();
    IoStatus placed = ResultPathFor(work.context.files, save, work.path, taken, outputs.target);
    if (placed && outputs.target != work.path)  // the original's own name is taken already
        work.gate.reserve(outputs.target);
    if (placed && save.OverwriteOriginal && save.MakeBackup) {
        placed = BackupPathFor(work.context.files, work.context.runBackupFolder, work.path, taken, outputs.backup);
        if (placed)
            work.gate.reserve(outputs.backup);
    }
    work.gate.endNaming();
    if (!placed)
        return work.fails(Question::FailedSave, work.path, placed.reason);
    if (!work.gate.mayWrite())
        return Ended(RowOutcome::Kind::Abandoned);
    return std::nullopt;
}

// A big original's copy ends early on a stop, and waits as the save does before it is put
// in place; the row is then left as it was. A failed copy the user goes on past leaves no backup.
Stage BackUp(RowWork& work, RowOutputs& outputs, const ByteSink& eachPiece)
{
    const StopCheck stopped = [&] { return work.host.StopRequested() || !work.gate.mayWrite(); };
    const IoStatus copied = work.context.files.copyFile(work.path, outputs.backup, stopped, eachPiece);
    if (copied)
        return std::nullopt;
    if (work.host.StopRequested())
        return Ended(RowOutcome::Kind::Abandoned);
    const std::string reason = BackupFailedReason(outputs.backup, copied.reason);
    if (work.gate.ask({Question::FailedBackup, work.path, reason}) == Answer::Yes)
        return Failed(reason);
    outputs.backup.clear();
    return std::nullopt;
}

// The outcome of a row whose file is written, with what the run captures of it.
RowOutcome Written(RowWork& work, const RowOutputs& outputs, std::optional<ChangeCollector>& collector,
                   std::size_t edits)
{
    RowOutcome written = Done(RowStatus::Changed);
    written.output = outputs.target;
    // A save over a read-only original leaves it writable by its owner.
    constexpr unsigned kOwnerWrite = 0200;
    written.madeWritable =
        outputs.target == work.path && outputs.permissions && (*outputs.permissions & kOwnerWrite) == 0;
    if (collector) {
        collector->placed(outputs.target, outputs.backup);
        // The file is written: a diff that could not be kept costs the diff only.
        std::shared_ptr<RowChange> change = collector->finish(work.streams ? std::optional(edits) : std::nullopt);
        if (change) {
            change->replacements = work.replacements();
            change->stepReplacements = work.stepReplacements();
            if (work.placesKept())
                change->places = work.places.take();
        }
        written.change = std::move(change);
    }
    return written;
}

// Approved bytes go through the save as an edit's would: hashed, noted and put in place.
IoStatus SaveApproved(FileSystem& files, const std::string& target, std::string_view bytes,
                      const SaveObserver& observer)
{
    return files.replaceFileWith(target, [&](const ByteSink& sink) {
        observer.wrote(bytes);
        sink(bytes);
        return observer.complete();
    });
}

// A run that writes takes a file's approved bytes in place of its walk; a file whose
// approved bytes are what it holds is left unchanged.
Stage TakeApproved(RowWork& work)
{
    const std::map<std::string, ApprovedChange>* approved = work.context.approvedBytes;
    if (!approved || work.context.options.writes != RunWrites::Files)
        return std::nullopt;
    const auto found = approved->find(work.path);
    if (found == approved->end())
        return std::nullopt;
    if (found->second.bytes == work.document.bytes.view())
        return Done(RowStatus::Unchanged);
    work.approved = &found->second.bytes;
    work.stepsReplaced = found->second.replacements;
    work.eachStepReplaced = found->second.stepReplacements;
    return std::nullopt;
}

// The new content, once whole, waits until the row may put it in place (the run is not held
// and no earlier row's question waits). The record learns of the file then and before it
// takes the file's place, so that a run killed at any moment can be undone.
RowOutcome WriteOutputs(RowWork& work, RowOutputs& outputs)
{
    const RowContext& context = work.context;
    std::optional<ChangeCollector> collector;
    if (context.options.captures != ChangeCapture::None)
        collector.emplace(context.options.captures, work.path, work.document.bytes, CounterFor(work));
    // Taken before the save, which may make the result's file.
    const bool replacesExisting =
        context.recorder && outputs.target != work.path && context.files.fileExists(outputs.target);
    std::optional<ContentHash> afterHash, copiedHash;
    std::optional<HashOfOriginal> before;
    if (context.recorder)
        afterHash.emplace(kRunHashKind);
    // Where the save can link the original at its backup just before the rename, nothing is copied.
    const bool linksBackup = !outputs.backup.empty() && context.files.canLinkBackup(work.path, outputs.backup);
    if (context.recorder && !outputs.backup.empty() && !linksBackup)
        copiedHash.emplace(kRunHashKind);
    bool recordFailed = false;
    const SaveObserver observer{[&](std::string_view piece) {
                                    if (afterHash)
                                        afterHash->add(piece);
                                    if (before)
                                        before->wrote(piece.size());
                                    if (collector && collector->watches())
                                        collector->add(piece);
                                },
                                [&] {
                                    if (!work.gate.mayWrite())
                                        return IoStatus::Stopped();
                                    if (!context.recorder)
                                        return IoStatus{};
                                    // A file the record does not name could not be undone.
                                    const IoStatus noted = context.recorder->noted(
                                        {work.path, outputs.target, outputs.backup, before->get(), afterHash->hex(),
                                         replacesExisting, work.row, outputs.permissions, kRunHashKind});
                                    recordFailed = !noted;
                                    return noted ? noted : IoStatus::Failed(RecordFailedText(noted.reason));
                                }};
    const ByteSink hashCopied = [&copiedHash](std::string_view piece) { copiedHash->add(piece); };
    if (linksBackup)
        work.files.keepOriginalAt(outputs.backup);
    else if (Stage ended = outputs.backup.empty() ? std::nullopt
                                                  : BackUp(work, outputs, copiedHash ? hashCopied : ByteSink()))
        return *ended;
    // A copy read the original once for both; without one it is hashed along the save.
    if (context.recorder && (outputs.backup.empty() || linksBackup))
        before.emplace(work.document.bytes);
    else if (context.recorder)
        before.emplace(copiedHash->hex());
    std::size_t edits = 0;
    IoStatus saved;
    if (work.approved)
        saved = SaveApproved(work.files, outputs.target, *work.approved, observer);
    else if (work.streams)
        saved = SaveWhileWalking(work.files, outputs.target, work.document, *work.walk, &observer, &edits);
    else
        saved = SaveDocument(work.files, outputs.target, work.document, work.form, &observer);
    // A file changed while it was copied out is caught by the save's own check when it
    // replaces the original; a result elsewhere is taken back here.
    if (saved && outputs.target != work.path && work.changedWhileRead()) {
        context.files.deleteFile(outputs.target);
        saved = IoStatus::Failed(kChangedWhileReadReason);
    }
    if (saved.stopped)
        return Ended(RowOutcome::Kind::Abandoned);
    // A walk or a record that failed is the original's failure; a write, the target's.
    if (!saved)
        return work.fails(Question::FailedSave,
                          recordFailed || work.walkFailed() ? work.path : outputs.target, saved.reason);
    return Written(work, outputs, collector, edits);
}

}  // namespace

RowOutcome ProcessRow(const RowContext& context, std::size_t row, const std::string& path, WalkHost& host,
                      RowGate& gate)
{
    RowWork work{context, row, path, host, gate, RowFileSystem(context.files, path), context.task.save.Form,
                 {}, {}, false};
    try {
        if (Stage ended = Load(work))
            return *ended;
        if (Stage ended = TakeApproved(work))
            return *ended;
        if (Stage ended = work.approved ? std::nullopt : Walk(work))
            return *ended;
        if (context.options.writes == RunWrites::Nothing)
            return Capture(work);
        RowOutputs outputs;
        if (Stage ended = NameOutputs(work, outputs))
            return *ended;
        return WriteOutputs(work, outputs);
    } catch (const std::bad_alloc&) {
        return work.outOfMemory();
    }
}

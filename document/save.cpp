#include "document/save.h"

#include "document/encode.h"
#include "document/keep_format_writer.h"

namespace {

// The sink a save writes to: the file's, and the observer's as well when there is one.
ByteSink Observed(const ByteSink& sink, const SaveObserver* observer)
{
    if (observer == nullptr)
        return sink;
    return [&sink, observer](std::string_view piece) {
        observer->wrote(piece);
        sink(piece);
    };
}

}  // namespace

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        EncodeDocumentTo(document, form, Observed(sink, observer));
        return observer != nullptr ? observer->complete() : IoStatus{};
    });
}

bool SavesWhileWalking(const Document& document, SaveForm form)
{
    return form == SaveForm::KeepFormat && document.buffer.keepsBytes();
}

IoStatus WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
{
    KeepFormatWriter writer(document, sink);
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    if (walk.outcome().failed())
        return IoStatus::Failed(walk.outcome().failure);
    if (walk.stopped())
        return IoStatus::Stopped();
    writer.finish();
    if (edits != nullptr)
        *edits = writer.edits();
    return {};
}

IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer, std::size_t* edits)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        if (IoStatus walked = WriteWhileWalking(document, walk, Observed(sink, observer), edits); !walked)
            return walked;
        return observer != nullptr ? observer->complete() : IoStatus{};
    });
}

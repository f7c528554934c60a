#include "document/save.h"

#include "document/charset_text.h"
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

void WriteTextWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
{
    KeepFormatWriter writer(document, sink);
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        true);
    if (walk.outcome().failed())
        throw WalkFailed(walk.outcome().failure);
    if (walk.stopped())
        throw WalkStopped();
    writer.finish();
    if (edits != nullptr)
        *edits = writer.edits();
}

}  // namespace

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        EncodeDocumentTo(document, form, Observed(sink, observer));
        if (observer != nullptr)
            observer->complete();
    });
}

bool SavesWhileWalking(const Document& document, SaveForm form)
{
    return form == SaveForm::KeepFormat && document.buffer.keepsBytes();
}

void WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
{
    WriteInEncodingOf(document, sink,
                      [&](const ByteSink& text) { WriteTextWhileWalking(document, walk, text, edits); });
}

IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer, std::size_t* edits)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        WriteWhileWalking(document, walk, Observed(sink, observer), edits);
        if (observer != nullptr)
            observer->complete();
    });
}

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

// A charset writer meets a character its encoding lacks deep inside the writing; the
// save answers it here, before it could leave through the file system.
IoStatus Encoded(const std::function<void()>& write)
{
    try {
        write();
    } catch (const CannotEncode& failure) {
        return IoStatus::Failed(failure.what());
    }
    return {};
}

IoStatus WriteTextWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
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

}  // namespace

IoStatus WriteDocument(const Document& document, SaveForm form, const ByteSink& sink)
{
    return Encoded([&] { EncodeDocumentTo(document, form, sink); });
}

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer)
{
    return files.replaceFileWith(path, [&](const ByteSink& sink) {
        if (IoStatus written = WriteDocument(document, form, Observed(sink, observer)); !written)
            return written;
        return observer != nullptr ? observer->complete() : IoStatus{};
    });
}

bool SavesWhileWalking(const Document& document, SaveForm form)
{
    return form == SaveForm::KeepFormat && document.buffer.keepsBytes();
}

IoStatus WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits)
{
    IoStatus walked;
    const IoStatus encoded = Encoded([&] {
        WriteInEncodingOf(document, sink,
                          [&](const ByteSink& text) { walked = WriteTextWhileWalking(document, walk, text, edits); });
    });
    return walked ? encoded : walked;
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

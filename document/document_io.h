#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "platform/file_system.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// How a file's text was stored, by its byte-order mark.
enum class TextEncoding { Utf16LittleEndian, Utf16BigEndian, Utf8WithMark, CodePage };

// A file read for editing: its lines, and the bytes they came from, which a save
// in the Keep form copies for every line no edit has touched.
struct Document {
    LineBuffer buffer;
    FileBytes bytes;
    TextEncoding encoding = TextEncoding::CodePage;
    // The lone last byte of a UTF-16 file of odd length: no character holds it, so no
    // edit sees it, and every save form writes it back as the file's last byte.
    std::string oddTail;
};

// The three ways a changed file is written.
enum class SaveForm {
    Plain,       // the system code page, CR LF after every line but a last one without a break
    Unicode,     // FF FE, then every line in UTF-16LE followed by CR LF
    KeepFormat,  // the encoding, the mark and every line's own break, as read
};
SaveForm SaveFormOf(const SaveSettings& save);

// A file with a NUL byte in its first 8,000 bytes and no UTF-16 byte-order mark is not text.
bool LooksBinary(std::string_view bytes);

// The document's lines from a file's bytes: the codec is chosen by byte-order
// mark (UTF-16LE, UTF-16BE, UTF-8, else the system code page); CR LF, LF and CR
// each end a line, and a final break sets EndsWithBreak. A UTF-16 file's lone
// last byte goes to oddTail, and the buffer alone has no place for it.
Document DecodeDocument(FileBytes bytes);
LineBuffer DecodeDocument(std::string_view bytes);

// The bytes of a save in the given form, handed on in pieces so that a big
// document is never held twice.
void EncodeDocumentTo(const Document& document, SaveForm form, const ByteSink& sink);
std::string EncodeDocument(const Document& document, SaveForm form);
// The classic forms of a buffer: plain, or Unicode when unicode is set.
void EncodeDocumentTo(const LineBuffer& buffer, bool unicode, const ByteSink& sink);
std::string EncodeDocument(const LineBuffer& buffer, bool unicode);

// What a save tells its caller as it goes: every piece it writes, and the moment the
// new content is whole, before it takes the file's place.
struct SaveObserver {
    ByteSink wrote;
    std::function<void()> complete;
};

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer = nullptr);

// A save's bytes reach its sink in chunks of about this size; a stretch of at least
// kDirectWriteBytes that lies elsewhere (the file read, a long edited line) goes as it lies.
inline constexpr std::size_t kOutputChunkBytes = 1 << 20;
inline constexpr std::size_t kDirectWriteBytes = 1 << 16;

// Writes a byte buffer's lines in the Keep form, a few at a time, in order.
class KeepFormatWriter {
public:
    KeepFormatWriter(const Document& document, const ByteSink& sink);
    ~KeepFormatWriter();
    // Writes the lines from the last one written up to, not including, upTo (or the last).
    void write(std::size_t upTo);
    // Hands on what is still held; the sink has every byte after it.
    void finish();
    // The stretches of lines written that differ from the file read: edited, made or removed.
    std::size_t edits() const;

private:
    class Stretches;
    const Document& document_;
    std::unique_ptr<Stretches> stretches_;
    std::size_t written_ = 0;
};

// Whether a save in this form can be written while the rest of the walk goes on:
// the Keep form of an 8-bit file, whose edited lines are written and forgotten as
// the walk passes them, so that memory stays bounded whatever the file's size.
bool SavesWhileWalking(const Document& document, SaveForm form);
// Finishes the walk while its bytes in the Keep form go to sink, a few lines at a time.
// A walk that fails throws WalkFailed; a stop asked for meanwhile throws WalkStopped.
void WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits = nullptr);
// Finishes the walk while the file is written. A walk that fails
// throws WalkFailed out of the save, and the file written so far is dropped.
// A stop asked for meanwhile throws WalkStopped out of it: the file stays as it was.
// edits, when given, learns how many stretches of lines the edit changed.
IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer = nullptr, std::size_t* edits = nullptr);

class WalkStopped : public std::exception {};

class WalkFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#include "run/load_text.h"

LoadResult LoadText(FileSystem& files, const std::string& path, Document& document, std::string& reason,
                    const EncodingChoice& encoding)
{
    FileBytes bytes;
    if (IoStatus read = files.readDocument(path, bytes); !read) {
        reason = read.reason;
        return LoadResult::Failed;
    }
    if (LooksBinary(bytes.view(), encoding))
        return LoadResult::Binary;
    DecodeOutcome decoded = DecodeAs(std::move(bytes), encoding);
    document = std::move(decoded.document);
    if (!decoded.refusal.empty()) {
        reason = std::move(decoded.refusal);
        return LoadResult::Refused;
    }
    return LoadResult::Text;
}

bool ChangedWhileRead(const FileSystem& files, const std::string& path, const FileBytes& bytes)
{
    return bytes.cutShort && (bytes.wasCutShort() || files.stampOf(path) != bytes.stamp);
}

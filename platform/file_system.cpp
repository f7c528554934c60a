#include "platform/file_system.h"

IoStatus FileSystem::readDocument(const std::string& path, FileBytes& bytes)
{
    auto text = std::make_shared<std::string>();
    IoStatus read = readFile(path, *text);
    bytes.size = text->size();
    bytes.data = std::shared_ptr<const char[]>(text, text->data());
    return read;
}

// What reading a file without a mark costs by the choice made for it: as before (no
// detection), Automatic (which looks at a bounded sample only), and a named encoding
// (converted whole, both ways, to check the round trip); and the Keep save of each.

#include "document/describe.h"
#include "document/detect.h"
#include "document/document_io.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Lines of German prose: UTF-8, or its Latin-1 bytes.
std::shared_ptr<const std::string> MakeFile(std::size_t bytes, bool latin1)
{
    const std::string line = latin1 ? "Die Gr\xF6\xDF" "e des Gartens \xFC" "berraschte alle G\xE4ste am Sonntag.\n"
                                    : "Die Gr\xC3\xB6\xC3\x9F" "e des Gartens \xC3\xBC" "berraschte alle G\xC3\xA4ste am Sonntag.\n";
    auto file = std::make_shared<std::string>();
    file->reserve(bytes + line.size());
    while (file->size() < bytes)
        *file += line;
    return file;
}

FileBytes BytesOf(const std::shared_ptr<const std::string>& file)
{
    FileBytes bytes;
    bytes.data = std::shared_ptr<const char[]>(file, file->data());
    bytes.size = file->size();
    return bytes;
}

enum Reading { AsBefore, Automatic, Named };

void Decode(benchmark::State& state, bool latin1, Reading reading)
{
    const auto file = MakeFile(static_cast<std::size_t>(state.range(0)), latin1);
    const EncodingChoice choice = reading == Named ? EncodingChoice{EncodingRule::Named, "windows-1252"} : EncodingChoice{};
    for (auto _ : state) {
        Document document = reading == AsBefore ? DecodeDocument(BytesOf(file)) : DecodeAs(BytesOf(file), choice).document;
        benchmark::DoNotOptimize(document.buffer.keepsBytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file->size()));
}

void BM_DecodeUtf8AsBefore(benchmark::State& state) { Decode(state, false, AsBefore); }
void BM_DecodeUtf8Automatic(benchmark::State& state) { Decode(state, false, Automatic); }
void BM_DecodeLatin1Automatic(benchmark::State& state) { Decode(state, true, Automatic); }
void BM_DecodeLatin1Named(benchmark::State& state) { Decode(state, true, Named); }

// The detection alone: its cost stays that of its sample whatever the file's size.
void BM_DetectLatin1(benchmark::State& state)
{
    const auto file = MakeFile(static_cast<std::size_t>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadingOf(*file, {}).kind);
}

void BM_LineBreaksOf(benchmark::State& state)
{
    const auto file = MakeFile(static_cast<std::size_t>(state.range(0)), false);
    const Document document = DecodeDocument(BytesOf(file));
    for (auto _ : state)
        benchmark::DoNotOptimize(LineBreaksOf(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file->size()));
}

// The Keep save of an unedited file: the file's own bytes, or its text converted back.
void Save(benchmark::State& state, bool latin1)
{
    const auto file = MakeFile(static_cast<std::size_t>(state.range(0)), latin1);
    const Document document = DecodeAs(BytesOf(file), {}).document;
    for (auto _ : state) {
        std::size_t written = 0;
        EncodeDocumentTo(document, SaveForm::KeepFormat, [&written](std::string_view piece) { written += piece.size(); });
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file->size()));
}

void BM_SaveUtf8(benchmark::State& state) { Save(state, false); }
void BM_SaveLatin1(benchmark::State& state) { Save(state, true); }

}  // namespace

BENCHMARK(BM_DecodeUtf8AsBefore)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeUtf8Automatic)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLatin1Automatic)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLatin1Named)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectLatin1)->Arg(64 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineBreaksOf)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUtf8)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLatin1)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

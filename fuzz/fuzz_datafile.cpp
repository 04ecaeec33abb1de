// libFuzzer target: arbitrary bytes as a data file, and as input to the compressor.
// Built with KVM2_FUZZ_SEED_WRITER it is instead a small program that writes seed data
// files into a directory.

#include "storage/compressor.h"
#include "storage/datafile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef KVM2_FUZZ_SEED_WRITER

#include "fuzz/seedwriter.h"

#include "core/radioimage.h"

#include <QDir>

int main(int argc, char** argv) {
    const std::optional<QDir> corpus = kvm2::fuzz::CorpusFolder(argc, argv);
    if (!corpus)
        return 2;
    const QDir& dir = *corpus;

    kvm2::RadioImage erased;
    kvm2::RadioImage fresh;
    kvm2::InitImage(fresh);
    // Several passes' worth of structure: a run of small values in the first channel block.
    kvm2::RadioImage programmed = fresh;
    for (int a = 0; a < 252; ++a)
        programmed.set(a, std::uint8_t((a * 7) & 0x3F));
    // Compresses in no pass, so its file is the plain form and 0x00.
    kvm2::RadioImage noisy;
    std::uint32_t state = 1;
    for (int a = 0; a < kvm2::RadioImage::Size; ++a) {
        state = state * 1103515245u + 12345u;
        noisy.set(a, std::uint8_t(state >> 16));
    }

    const struct {
        const char* name;
        const kvm2::RadioImage& image;
    } seeds[] = {{"erased.dat", erased},
                 {"fresh.dat", fresh},
                 {"programmed.dat", programmed},
                 {"noisy.dat", noisy}};
    for (const auto& seed : seeds) {
        const kvm2::WriteResult written =
            kvm2::WriteDataFile(dir.filePath(QString::fromLatin1(seed.name)), seed.image);
        if (!written.ok) {
            std::fprintf(stderr, "%s: %s\n", seed.name, qPrintable(written.errorText));
            return 1;
        }
    }
    return 0;
}

#else

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_datafile: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    const kvm2::LoadResult loaded = kvm2::DecodeDataFile(input);
    if (loaded.status == kvm2::LoadStatus::Ok) {
        QByteArray file;
        if (!kvm2::EncodeDataFile(loaded.image, file))
            Fail("a loaded image cannot be saved");
        const kvm2::LoadResult reloaded = kvm2::DecodeDataFile(file);
        if (reloaded.status != kvm2::LoadStatus::Ok || reloaded.image != loaded.image)
            Fail("a saved image does not load back unchanged");
    } else if (loaded.status != kvm2::LoadStatus::IncorrectFileType) {
        Fail("decoding bytes in memory reported a file error");
    }

    // Whatever the compressor accepts must come back byte for byte.
    QByteArray packed = input;
    if (kvm2::CompressData(packed)) {
        if (!kvm2::DecompressData(packed))
            Fail("compressed bytes do not decompress");
        if (packed != input)
            Fail("compressed bytes decompress to something else");
    }
    return 0;
}

#endif

#include "storage/compressor.h"

#include <array>
#include <utility>

namespace kvm2 {

namespace {

// A pass starts with F (3 bytes), b (1 byte) and n (3 bytes); the code area counted by F
// begins after F.
constexpr qsizetype CountFieldSize = 3;
constexpr qsizetype PassHeadSize = 7;
constexpr qsizetype MinCodeAreaSize = 4;

// A flag byte covers seven positions. A group that holds no b in those seven grows until
// a b closes it with a run code, or until 134 positions close it with 0xFF.
constexpr int GroupSize = 7;
constexpr int LongestGroup = 134;
constexpr unsigned char RunCodeBase = 0x80;
constexpr unsigned char LongRunCode = 0xFF;

// Removing a value this frequent is always kept, even when the pass makes the data longer.
constexpr qsizetype AlwaysKeptCount = 1100;

// The pass count is stored in one byte.
constexpr int MaxPasses = 255;

void AppendCount(QByteArray& out, qsizetype value) {
    out.append(char((value >> 16) & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

qsizetype ReadCount(const unsigned char* at) {
    return (qsizetype(at[0]) << 16) | (qsizetype(at[1]) << 8) | qsizetype(at[2]);
}

} // namespace

bool CompressPass(QByteArray& buffer) {
    const auto* in = reinterpret_cast<const unsigned char*>(buffer.constData());
    const qsizetype size = buffer.size();

    std::array<qsizetype, 256> counts{};
    for (qsizetype i = 0; i < size; ++i)
        ++counts[in[i]];
    // ">=" hands ties to the higher value; the saved files depend on this choice.
    unsigned char b = 0;
    qsizetype n = 0;
    for (int value = 0; value < 256; ++value) {
        if (counts[value] >= n) {
            b = static_cast<unsigned char>(value);
            n = counts[value];
        }
    }

    QByteArray codes;
    codes.reserve(size / GroupSize + MinCodeAreaSize + 1);
    codes.append(char(b));
    AppendCount(codes, n);
    QByteArray literals;
    literals.reserve(size - n);

    int group = 0;
    unsigned flags = 0;
    qsizetype found = 0;
    qsizetype j = 0;
    while (found < n) {
        const unsigned char byte = in[j];
        if (byte == b) {
            if (group < GroupSize) {
                flags |= 1u << (GroupSize - 1 - group);
            } else {
                // Flags are clear here: a group only grows past seven positions while empty.
                codes.append(char(RunCodeBase + (group - GroupSize)));
                group = -1;
            }
            ++found;
        } else {
            literals.append(char(byte));
        }
        ++j;
        ++group;
        if (group == GroupSize) {
            if (flags != 0) {
                codes.append(char(flags));
                flags = 0;
                group = 0;
            }
        } else if (group == LongestGroup) {
            codes.append(char(LongRunCode));
            group = 0;
        }
    }
    if (flags != 0)
        codes.append(char(flags));
    literals.append(buffer.constData() + j, size - j);

    const qsizetype codeSize = codes.size();
    const qsizetype literalSize = literals.size();
    // The output may be one byte longer than the input and still count as a gain.
    if (codeSize + literalSize + 1 > size - 1 && n < AlwaysKeptCount)
        return false;

    QByteArray out;
    out.reserve(CountFieldSize + codeSize + literalSize);
    AppendCount(out, codeSize);
    out += codes;
    out += literals;
    buffer = std::move(out);
    return true;
}

bool CompressData(QByteArray& buffer) {
    QByteArray work = buffer;
    int passes = 0;
    while (CompressPass(work)) {
        if (++passes > MaxPasses)
            return false;
    }
    work.append(char(passes));
    buffer = std::move(work);
    return true;
}

bool DecompressPass(QByteArray& buffer) {
    const qsizetype size = buffer.size();
    if (size < PassHeadSize)
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(buffer.constData());
    const qsizetype codeAreaSize = ReadCount(in);
    const char b = char(in[3]);
    const qsizetype n = ReadCount(in + 4);
    if (codeAreaSize < MinCodeAreaSize)
        return false;
    const qsizetype codeEnd = CountFieldSize + codeAreaSize;
    if (codeEnd > size)
        return false;
    const qsizetype outSize = size - codeEnd + n;
    // Checked before anything is allocated, so a forged n cannot claim huge memory.
    if (outSize > MaxDecompressedSize)
        return false;

    QByteArray out;
    out.reserve(outSize);
    qsizetype k = PassHeadSize;
    qsizetype i = codeEnd;
    qsizetype j = 0;
    while (j < n) {
        if (k == codeEnd)
            return false;
        const unsigned char code = in[k++];
        // The compressor never writes a zero code byte.
        if (code == 0)
            return false;
        const qsizetype literalCount = (code & 0x7F) + GroupSize;
        if (code & RunCodeBase) {
            if (literalCount > size - i)
                return false;
            out.append(buffer.constData() + i, literalCount);
            i += literalCount;
            if (literalCount != LongestGroup) {
                out.append(b);
                ++j;
            }
        } else {
            for (int bit = GroupSize - 1; bit >= 0 && j < n; --bit) {
                if (code & (1u << bit)) {
                    out.append(b);
                    ++j;
                } else {
                    if (i == size)
                        return false;
                    out.append(char(in[i++]));
                }
            }
        }
    }
    // Code bytes left over mean F and n disagree.
    if (k != codeEnd)
        return false;
    out.append(buffer.constData() + i, size - i);
    buffer = std::move(out);
    return true;
}

bool DecompressData(QByteArray& buffer) {
    if (buffer.isEmpty())
        return false;
    const int passes = static_cast<unsigned char>(buffer.back());
    QByteArray work = buffer.first(buffer.size() - 1);
    for (int p = 0; p < passes; ++p) {
        if (!DecompressPass(work))
            return false;
    }
    buffer = std::move(work);
    return true;
}

} // namespace kvm2

#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace kvm2 {

/// The radio's configuration memory: 256 rows of 16 bytes, linear address = row * 16 + column.
class RadioImage {
public:
    static constexpr int Size = 4096;
    static constexpr int Rows = 256;
    static constexpr int Columns = 16;
    static constexpr std::uint8_t Erased = 0xFF;

    /// A fully erased image (every byte 0xFF).
    RadioImage();

    /// Byte at a linear address 0x000-0xFFF; an address outside is a programming error.
    std::uint8_t at(int address) const;
    std::uint8_t at(int row, int column) const;
    void set(int address, std::uint8_t value);
    void set(int row, int column, std::uint8_t value);

    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t* data() { return bytes_.data(); }

    /// The 4096 bytes in address order.
    QByteArray toByteArray() const;
    /// The image held by exactly 4096 bytes; false (image untouched) for any other length.
    bool assign(const QByteArray& bytes);

    void fill(std::uint8_t value) { bytes_.fill(value); }

    bool operator==(const RadioImage& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const RadioImage& other) const { return bytes_ != other.bytes_; }

private:
    static int checkedAddress(int address);
    static int checkedAddress(int row, int column);

    std::array<std::uint8_t, Size> bytes_;
};

/// Image addresses the program knows outside the channel records.
namespace ImageAddress {
constexpr int ModelByte = 0x3D2;
constexpr int BandFlag = 0x3D6;
constexpr int FeatureRow = 0xE90;
constexpr int FeatureMirrorRow = 0xEB0;
constexpr int FixedRow = 0xEC0;
} // namespace ImageAddress

/// Replaces the whole image by the contents of a new, unprogrammed radio.
void InitImage(RadioImage& image);

} // namespace kvm2

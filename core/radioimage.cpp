/*
 * Holds the radio memory as one flat byte array and builds the contents of an unprogrammed radio.
 * Single-byte reads and writes go through an address check that ends the program on a bad address,
 * while data() hands out the array unchecked.
 */
#include "core/radioimage.h"

#include <QtGlobal>

#include <cstring>

namespace kvm2 {

RadioImage::RadioImage() {
    bytes_.fill(Erased);
}

int RadioImage::checkedAddress(int address) {
    // Out-of-range access is a caller bug; stop loudly in every build instead of wrapping.
    if (address < 0 || address >= Size)
        qFatal("RadioImage: address %d outside 0x000-0xFFF", address);
    return address;
}

int RadioImage::checkedAddress(int row, int column) {
    // Row and column are checked separately because row 0, column 16 would otherwise pass as
    // address 16, the first byte of row 1.
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        qFatal("RadioImage: row %d / column %d outside 0-255 / 0-15", row, column);
    return row * Columns + column;
}

std::uint8_t RadioImage::at(int address) const {
    return bytes_[checkedAddress(address)];
}

std::uint8_t RadioImage::at(int row, int column) const {
    return bytes_[checkedAddress(row, column)];
}

void RadioImage::set(int address, std::uint8_t value) {
    bytes_[checkedAddress(address)] = value;
}

void RadioImage::set(int row, int column, std::uint8_t value) {
    bytes_[checkedAddress(row, column)] = value;
}

QByteArray RadioImage::toByteArray() const {
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), Size);
}

bool RadioImage::assign(const QByteArray& bytes) {
    // The length test comes before the copy, so a refused array leaves the image as it was and the
    // copy reads exactly 4096 bytes.
    if (bytes.size() != Size)
        return false;
    std::memcpy(bytes_.data(), bytes.constData(), Size);
    return true;
}

void InitImage(RadioImage& image) {
    // Everything not written below stays 0xFF, including the model byte, so a new image names no
    // model.
    image.fill(RadioImage::Erased);
    // Rows 0xE9 and 0xEB differ only in their first three bytes.
    static const std::uint8_t featureRow[11] = {0xA5, 0x00, 0x00, 0x47, 0xFF, 0x02,
                                                0x02, 0x4E, 0x30, 0x12, 0x5F};
    static const std::uint8_t mirrorHead[3] = {0x20, 0xAE, 0xB0};
    for (int i = 0; i < 11; ++i) {
        image.set(ImageAddress::FeatureRow + i, featureRow[i]);
        // Addresses 0xEB0-0xEB2 take the mirror's own head; from 0xEB3 on (0x47) both rows match.
        image.set(ImageAddress::FeatureMirrorRow + i, i < 3 ? mirrorHead[i] : featureRow[i]);
    }
    image.set(ImageAddress::FixedRow, 0x5C);
    for (int i = 1; i < 16; ++i)
        image.set(ImageAddress::FixedRow + i, 0x00);
}

} // namespace kvm2

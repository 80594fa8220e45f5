#pragma once
// The program's sinks and sources for imgxio: a sink that builds a work area, a source over a
// work area, a sink that builds a QImage, and a progress object with a caption.
#include <imgxio/imgxio.h>
#include <kvwa/kvwa.h>

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace lacewyn::input {

// Bytes a sink row of this type and width holds: 1- to 24-bit rows are padded to four bytes,
// 16-bit grey and 48-bit rows are not. 0 for an unknown type or a width below 1.
int SinkRowBytes(int type, int width);

} // namespace lacewyn::input

// Sink into a new work area, created on the first row.
class CReadFileWA : public CAbstractReadWA {
public:
    CReadFileWA() = default;
    CReadFileWA(const CReadFileWA &) = delete;
    CReadFileWA &operator=(const CReadFileWA &) = delete;
    ~CReadFileWA() override;

    int Reserved1(int) override { return 0; }
    int Reserved2(int, int) override { return 0; }
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *entries, int count) override;
    int SetResolution(int, int, int xDpi, int yDpi) override;
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }
    int Reserved10(int, int, int, int, int) override { return 0; }

    // The received picture with the caller's reference; null when no row arrived.
    KvWA2000::Ptr<KvWA2000::ReadWriteWA> TakePicture();
    const KvWA2000::ReadWriteWA *Picture() const { return picture_.get(); }
    void Reset();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Format() const { return type_; }
    int XResolution() const { return xDpi_; }
    int YResolution() const { return yDpi_; }

private:
    bool CreatePicture();

    KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture_;
    bool takerReferenceHeld_ = false;
    WAPIX *pixels_ = nullptr;
    bool creationFailed_ = false;
    int width_ = 0;
    int height_ = 0;
    int type_ = 0;
    int xDpi_ = 0;
    int yDpi_ = 0;
    int rowBytes_ = 0;
    std::array<uint8_t, 1024> palette_{}; // red, green, blue, flags
    int paletteCount_ = 0;
};

// Source over an existing work area, which may be null.
class CWriteFileWA : public CAbstractWriteWA {
public:
    explicit CWriteFileWA(KvWA2000::ReadWriteWA *picture);
    CWriteFileWA(const CWriteFileWA &) = delete;
    CWriteFileWA &operator=(const CWriteFileWA &) = delete;
    ~CWriteFileWA() override;

    int Reserved1(int *value) const override;
    int Reserved2(int, int *value) const override;
    int GetSize(int, int, int *width, int *height) const override;
    int GetFormat(int, int, int *format) const override;
    int GetPalette(int, int, uint8_t *entries) const override;
    int GetResolution(int, int, int *xDpi, int *yDpi) const override;
    int GetRow(int, int, int row, uint8_t *buffer) const override;
    int GetAlphaRow(int, int, int, uint8_t *) const override { return 0; }
    int HasAlpha(int, int) const override { return 0; }
    int Reserved10(int, int, int, int, int) const override { return 0; }

private:
    KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture_;
    WAPIX *pixels_ = nullptr;
};

// Sink into a QImage: 1 bit to Mono, 4 and 8 bits and grey to Indexed8, colour to BGR888;
// 16-bit samples keep their high byte.
class CReadFilePlus : public CAbstractReadWA {
public:
    int Reserved1(int) override { return 0; }
    int Reserved2(int, int) override { return 0; }
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *entries, int count) override;
    int SetResolution(int, int, int xDpi, int yDpi) override;
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }
    int Reserved10(int, int, int, int, int) override { return 0; }

    // The picture, upright, with the received palette and resolution.
    const QImage &Image() const { return image_; }
    void Reset() { image_ = QImage(); }

private:
    bool CreateImage();

    QImage image_;
    int width_ = 0;
    int height_ = 0;
    int type_ = 0;
    int xDpi_ = 0;
    int yDpi_ = 0;
    QList<QRgb> colours_;
};

// Progress with a caption from the string table. Step answers 1 until Cancel is called.
class CMyProgress : public CProgress {
public:
    explicit CMyProgress(int captionId);
    void Begin() override {}
    void End() override {}
    int Step(int, int) override { return cancelled_ ? 0 : 1; }
    void Cancel() { cancelled_ = true; }
    const QString &Caption() const { return caption_; }

private:
    QString caption_;
    bool cancelled_ = false;
};

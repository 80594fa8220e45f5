#pragma once
// The picture sources the document opens pictures from: the image reader, the import library's
// list of read formats, the open-file dialog and the TWAIN data sources. The input layer
// implements it; tests fake it.
#include <kvwa/kvwa.h>

#include <QString>

#include <string>
#include <vector>

namespace lacewyn {

class PictureInput {
public:
    virtual ~PictureInput() = default;
    // Reads a picture file as one of the pixel types in typeMask; null when it cannot.
    virtual KvWA2000::Ptr<KvWA2000::WA> ReadImageFile(const QString &path, int typeMask) = 0;
    // Description and pattern pairs, patterns ";"-joined as the import library gives them.
    virtual std::vector<std::pair<QString, QString>> ReadFormats() = 0;
    // The open-file dialog; an empty answer when cancelled.
    virtual QString AskOpenFileName(const QString &folder, const QString &filter) = 0;
    // The 8-bit product names of the installed TWAIN data sources.
    virtual std::vector<std::string> TwainSources() = 0;
    virtual void TwainAcquireFrom(const std::string &product) = 0;
};

} // namespace lacewyn

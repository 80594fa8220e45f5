#pragma once
// The optional pieces two settings commands need: picture files for Insert Picture and the
// stored-piece chooser for Border. Each answers null while its piece is absent, which keeps
// the command disabled.
#include <lacewyn/document/view/picture_input.h>

#include <QString>

#include <functional>
#include <optional>

namespace lacewyn {

// A stored piece chosen in a library folder, with the colour mode of the chooser's colour list
// (0 original, 1 current, 2 sorted, 5 random).
struct PieceChoice {
    QString path;
    int colourMode = 0;
};

class PieceChooser {
public:
    virtual ~PieceChooser() = default;
    // The chooser over the categories below folder, titled by a string id; none on Cancel.
    virtual std::optional<PieceChoice> ChoosePiece(const QString &folder, int titleId) = 0;
};

struct SettingsServices {
    std::function<PictureInput *()> pictureFiles;
    std::function<PieceChooser *()> pieceChooser;
};

} // namespace lacewyn

#pragma once
// The library dialogs the stored-piece commands need, as services of the program's registry:
// the piece chooser (a category list, thumbnails and a colour choice) and the dialog that names
// the file a selection is stored in. Until the library dialogs are part of the program nobody
// provides them, and the commands they serve stay visible and disabled.
#include <lacewyn/commands/clipboard/piece_library.h>

#include <QString>

#include <optional>

class QWidget;

namespace lacewyn {

// A stored piece the user chose and the colour mode chosen with it (0 the piece's own flosses,
// 1 the current floss, 2 the palette in turn, 5 random; blackworks 1 to 7).
struct ChosenPiece {
    QString path;
    int colourMode = 0;
};

class PieceChooserService {
public:
    static constexpr const char *kServiceName = "piece-chooser";
    virtual ~PieceChooserService() = default;
    // Lists the pieces under roots (read in order) with the title string titleId; nothing when
    // cancelled or when no piece was chosen.
    virtual std::optional<ChosenPiece> Choose(PieceLibrary library, const QStringList &roots, int titleId,
                                              QWidget *parent) = 0;
};

class PieceSaveNameService {
public:
    static constexpr const char *kServiceName = "piece-save-name";
    virtual ~PieceSaveNameService() = default;
    // Asks for a category and a name under root with the title string titleId; answers the full
    // path of the ".cse" file, or nothing when cancelled.
    virtual std::optional<QString> AskPath(PieceLibrary library, const QString &root, int titleId,
                                           QWidget *parent) = 0;
};

} // namespace lacewyn

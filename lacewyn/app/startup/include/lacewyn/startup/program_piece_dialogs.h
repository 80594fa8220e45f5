#pragma once
// The stored-piece commands' library dialogs: the piece chooser and the save-name dialog over the
// library's thumbnail grids, with the program's "Loading, please wait..." box.
#include <lacewyn/commands/clipboard/piece_services.h>

namespace lacewyn {

class ProgramPieceChooser : public PieceChooserService {
public:
    std::optional<ChosenPiece> Choose(PieceLibrary library, const QStringList &roots, int titleId,
                                      QWidget *parent) override;
};

class ProgramPieceSaveName : public PieceSaveNameService {
public:
    std::optional<QString> AskPath(PieceLibrary library, const QString &root, int titleId,
                                   QWidget *parent) override;
};

} // namespace lacewyn

#pragma once
// "&Properties..." (kProperties) in the running program: the about box, the picture info or the
// stitchwork info, shown over the main window.
#include <lacewyn/dialogs/properties_command.h>

class QWidget;

namespace lacewyn {

class CommandTable;

class ProgramPropertiesDialogs : public PropertiesDialogs {
public:
    explicit ProgramPropertiesDialogs(QWidget *parent) : parent_(parent) {}

    void ShowAbout() override;
    void ShowPictureInfo(const PictureInfo &info) override;
    void ShowStitchworkInfo(const StitchworkInfo &info) override;

private:
    QWidget *parent_;
};

// The command's handler for doc; its rule comes from the document's rule book.
void RegisterPropertiesCommand(CommandTable &table, CLacewyn40Doc &doc, QWidget &parent);

} // namespace lacewyn

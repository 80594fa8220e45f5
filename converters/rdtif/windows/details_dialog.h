#pragma once

#include <memory>
#include <string>

class QDialog;
class QWidget;

namespace rdtif {

// The "TIFF Tags" window: a read-only fixed-width text field named "100" and an OK button.
std::unique_ptr<QDialog> makeDetailsDialog(QWidget *owner, const std::string &listing);

// The About box text and caption.
inline constexpr const char *kAboutText = "TIFF Import Filter";
inline constexpr const char *kAboutCaption = "About rdtif";

} // namespace rdtif

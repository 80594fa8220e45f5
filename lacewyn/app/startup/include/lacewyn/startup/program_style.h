#pragma once
// The program's style: the platform's own, except that a tool bar's extension button (hidden until
// the bar overflows) takes its picture only when it is first drawn. Asking for it at once makes Qt
// load every image format plug-in, with libtiff, libwebp and libjpeg, while the first tool bar is
// built.
#include <QProxyStyle>

namespace lacewyn {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace lacewyn

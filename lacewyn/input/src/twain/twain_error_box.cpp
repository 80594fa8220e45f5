/*
 * Turns a TWAIN failure into a message box. The caller's own text comes first; without one, the
 * message tells that no entry point is loaded, or the condition code is fetched and mapped to a
 * text resource. An unknown code gets a general text, and an empty message shows no box.
 */
#include "twain_state.h"

#include <lacewyn/appcontext.h>

#include <QWidget>

namespace lacewyn {
namespace twain {

QString ConditionText(TW_UINT16 condition, const char *productName) {
    struct Text {
        TW_UINT16 condition;
        int id;
    };
    static constexpr Text kTexts[] = {{TWCC_SUCCESS, 900},  {TWCC_BUMMER, 888},  {TWCC_LOWMEMORY, 894},
                                      {TWCC_NODS, 897},     {TWCC_BADCAP, 882},  {TWCC_BADPROTOCOL, 883},
                                      {TWCC_BADVALUE, 887}, {TWCC_SEQERROR, 899}};
    if (condition == TWCC_OPERATIONERROR)
        return {}; // the source has shown its own box
    if (condition == TWCC_MAXCONNECTIONS) {
        // The product name comes from outside: it replaces the placeholder as plain text.
        QString text = App().LoadString(895);
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        // The length is bounded at 33 bytes, so a name without a closing zero can't be read past
        // its end.
        if (at >= 0)
            text.replace(at, 2, QString::fromUtf8(productName, qsizetype(strnlen(productName, 33))));
        return text;
    }
    for (const Text &text : kTexts)
        if (text.condition == condition) {
            // text ids: 882, 883, 887, 888, 894, 897, 899, 900
            return App().LoadString(text.id);
        }
    return App().LoadString(890);
}

} // namespace twain

void TwainErrorBox(QWidget *, const char *text) {
    QString message;
    if (text) {
        message = QString::fromUtf8(text);
    } else if (!twain::Module().entry) {
        message = App().LoadString(898);
    } else {
        // The condition code describes the latest failure, so this must run before any other TWAIN
        // call is made.
        TW_STATUS status{};
        if (twain::Call(nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
            message = App().LoadString(896);
        else
            message = twain::ConditionText(status.ConditionCode, twain::Module().source.ProductName);
        // ConditionText returns an empty text for TWCC_OPERATIONERROR, and a second box is spared.
        if (message.isEmpty())
            return;
    }
    App().StandardMessageBox(message.left(255), MB_OK | MB_ICONEXCLAMATION, QStringLiteral("TWAIN Error"));
}

} // namespace lacewyn

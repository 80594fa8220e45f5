/*
 * Moves numbers and text between dialog fields and code. Reading goes from ParseWholeNumber
 * through PeekInt, which checks the range silently, to the Exchange functions, which also tell the
 * user and return to the field. Writing blocks signals, so change handlers do not take it for
 * typing.
 */
#include <lacewyn/dialogs/dialog_data.h>

#include <lacewyn/appcontext.h>

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace lacewyn {

// Gives nullopt for empty text, for "1.5" and for numbers beyond int such as 3000000000;
// surrounding spaces and a minus sign are accepted.
std::optional<int> ParseWholeNumber(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> PeekInt(QSpinBox &spin) {
    const std::optional<int> value = ParseWholeNumber(spin.text());
    if (value && *value >= spin.minimum() && *value <= spin.maximum())
        return value;
    return std::nullopt;
}

namespace {

// The framework's refusal: the message, then the field focused with its text selected.
template <typename Field> std::nullopt_t Refuse(Field &field, const QString &message) {
    App().StandardMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

} // namespace

std::optional<int> ExchangeInt(QSpinBox &spin) {
    if (const std::optional<int> value = PeekInt(spin))
        return value;
    if (!ParseWholeNumber(spin.text()))
        return Refuse(spin, QStringLiteral("Please enter an integer."));
    return Refuse(
        spin,
        QStringLiteral("Please enter an integer between %1 and %2.").arg(spin.minimum()).arg(spin.maximum()));
}

std::optional<int> ExchangeWholeNumber(QLineEdit &edit) {
    if (const std::optional<int> value = ParseWholeNumber(edit.text()))
        return value;
    return Refuse(edit, QStringLiteral("Please enter an integer."));
}

void WriteSpinTextQuietly(QSpinBox &spin, const QString &text) {
    const QSignalBlocker blockSpin(spin);
    const QSignalBlocker blockEdit(SpinEdit(spin));
    if (const std::optional<int> value = ParseWholeNumber(text))
        spin.setValue(*value);
    // Must follow setValue, which rewrites the edit with the clamped number: with a maximum of
    // 200, the text "300" would otherwise show as 200.
    SpinEdit(spin).setText(text);
}

void WriteSpinQuietly(QSpinBox &spin, long long value) {
    WriteSpinTextQuietly(spin, QString::number(value));
}

QLineEdit &SpinEdit(QSpinBox &spin) {
    return *spin.findChild<QLineEdit *>();
}

QString FormatDialogFloat(double value) {
    return QString::number(value, 'g', 6);
}

// Values are used in order and not searched again once inserted. Placeholders left over become
// empty: "%s of %s" with only "3" gives "3 of ". The placeholder must not be empty, or the search
// would never advance.
QString FillPlaceholders(const QString &format, const QString &placeholder, const QStringList &values) {
    QString result;
    qsizetype from = 0;
    qsizetype next = 0;
    for (qsizetype at = format.indexOf(placeholder); at >= 0; at = format.indexOf(placeholder, from)) {
        result += format.mid(from, at - from);
        if (next < values.size())
            result += values[next++];
        from = at + placeholder.size();
    }
    return result + format.mid(from);
}

} // namespace lacewyn

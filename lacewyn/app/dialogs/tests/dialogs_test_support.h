#pragma once
// A Qt application for the dialog tests and an application context that holds the program's
// own strings.
#include "testing/test_appcontext.h"

#include <QSpinBox>

namespace lacewyn::test {

class DialogsContext : public TestAppContext {
public:
    DialogsContext();

private:
    ScopedApp scope_{*this};
};

// Types text into a spin as the user does: the spin's edit changes and notifies.
void TypeInto(QSpinBox &spin, const QString &text);

} // namespace lacewyn::test

#pragma once
// The picture routines behind the picture pages' buttons.
namespace lacewyn {

class CWizardPicturePage;

void SetAdjustRoutines(CWizardPicturePage &page);
void SetFilterRoutines(CWizardPicturePage &page);

} // namespace lacewyn

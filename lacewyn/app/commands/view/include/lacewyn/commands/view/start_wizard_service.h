#pragma once
// The start dialog as the "&Wizard..." command reaches it. The dialog belongs to another piece of
// the program; while it has not landed, no service is provided and the command stays disabled.
namespace lacewyn {

class CLacewyn40Doc;

struct StartWizardService {
    static constexpr const char *kServiceName = "start-wizard";

    enum class Outcome {
        Finished,      // ended any way but Cancel, or with Cancel and nothing to run again
        CancelRunAgain // ended with Cancel after a change that asks for the dialog once more
    };

    virtual ~StartWizardService() = default;
    // Runs the start dialog modally for the document, once.
    virtual Outcome Run(CLacewyn40Doc &doc) = 0;
};

} // namespace lacewyn

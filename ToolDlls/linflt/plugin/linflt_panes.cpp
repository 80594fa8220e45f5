// The three pane procedures of linflt's tools.
#include "filter_instance.h"

#include <kvapi_panes.h>

namespace linflt {

void RefreshPane(KV_SITE *site, FilterInstanceData *data) {
    if (!data->pane)
        return;
    VXSendMessageToPane(site, data->pane, kSetWidthMessage, static_cast<uintptr_t>(data->kernelWidth), 0);
    VXSendMessageToPane(site, data->pane, kSetHeightMessage, static_cast<uintptr_t>(data->kernelHeight), 0);
    if (KvWA2000::WA *input = data->input)
        VXSendMessageToPane(site, data->pane, kGreyInputMessage, 0, 0), (void)input;
}

} // namespace linflt

/*
 * Keeps services in a map under a name and key; storing null removes the entry, and a lookup that
 * finds none answers null.
 */
#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

void ServiceRegistry::Store(const std::string &name, const std::string &key, std::shared_ptr<void> service) {
    // The count rises even when the erase finds nothing.
    ++generation_;
    if (service)
        services_[{name, key}] = std::move(service);
    else
        services_.erase({name, key});
}

void *ServiceRegistry::Lookup(std::string_view name, std::string_view key) const {
    const auto found = services_.find(KeyView{name, key});
    return found == services_.end() ? nullptr : found->second.get();
}

} // namespace lacewyn

#include <lacewyn/commands/service_registry.h>

namespace lacewyn {

void ServiceRegistry::Store(const std::string &name, const std::string &key, std::shared_ptr<void> service) {
    if (service)
        services_[{name, key}] = std::move(service);
    else
        services_.erase({name, key});
}

void *ServiceRegistry::Lookup(const std::string &name, const std::string &key) const {
    const auto found = services_.find({name, key});
    return found == services_.end() ? nullptr : found->second.get();
}

} // namespace lacewyn

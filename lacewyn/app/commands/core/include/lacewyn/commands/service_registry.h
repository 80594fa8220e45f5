#pragma once
// Which optional pieces of the program are present. Start-up provides a service for every piece
// that exists; a command served by an absent piece keeps its menu item and button, disabled (its
// row's gate asks the registry each time, so a service provided later enables it at the next
// update pass). A service is an interface naming itself:
//
//   struct PictureFileService {
//       static constexpr const char *kServiceName = "picture-files";
//       virtual ~PictureFileService() = default;
//       ...
//   };
//   registry.Provide<PictureFileService>(std::make_shared<QtPictureFiles>());
//   table.Register(32844, {.run = ..., .service = registry.GateFor<PictureFileService>()});
//
// Families of services (one entry per picture operation) use the key. Names, not RTTI, identify
// the interfaces: the program's pieces live in several shared objects with hidden symbols.
#include <lacewyn/commands/command_table.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace lacewyn {

class __attribute__((visibility("default"))) ServiceRegistry {
public:
    template <class Service> void Provide(std::shared_ptr<Service> service, const std::string &key = {}) {
        Store(Service::kServiceName, key, std::shared_ptr<void>(std::move(service)));
    }

    // The service, or null when it is absent.
    template <class Service> Service *Find(const std::string &key = {}) const {
        return static_cast<Service *>(Lookup(Service::kServiceName, key));
    }

    template <class Service> bool Has(const std::string &key = {}) const {
        return Find<Service>(key) != nullptr;
    }

    template <class Service> void Withdraw(const std::string &key = {}) {
        Store(Service::kServiceName, key, {});
    }

    // A command row's gate that asks the registry each time it runs.
    template <class Service> CommandRow::Gate GateFor(const std::string &key = {}) const {
        return [this, key] { return Has<Service>(key); };
    }

private:
    // Storing null withdraws.
    void Store(const std::string &name, const std::string &key, std::shared_ptr<void> service);
    void *Lookup(const std::string &name, const std::string &key) const;

    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> services_;
};

} // namespace lacewyn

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
//   table.Register(kSavePictureAs, {.run = ..., .service = registry.GateFor<PictureFileService>()});
//
// Families of services (one entry per picture operation) use the key. Names, not RTTI, identify
// the interfaces: the program's pieces live in several shared objects with hidden symbols.
#include <lacewyn/commands/command_table.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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

    // A command row's gate that asks the registry each time it runs. Gates run for every command
    // in every update pass, so each remembers its answer until the registry next changes.
    template <class Service> CommandRow::Gate GateFor(const std::string &key = {}) const {
        gated_.emplace(Service::kServiceName, key);
        return [this, key, seen = kNeverSeen, present = false]() mutable {
            if (seen != generation_) {
                present = Has<Service>(key);
                seen = generation_;
            }
            return present;
        };
    }

    // Every service (name, key) a gate was made for: what the commands wait on.
    using Key = std::pair<std::string, std::string>;
    const std::set<Key> &GatedServices() const { return gated_; }
    // Whether the service of this name and key is present.
    bool HasNamed(std::string_view name, std::string_view key = {}) const {
        return Lookup(name, key) != nullptr;
    }

private:
    using KeyView = std::pair<std::string_view, std::string_view>;
    // Finds entries by views, so a lookup makes no string.
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const Key &k) { return {k.first, k.second}; }
        static KeyView View(const KeyView &k) { return k; }
        template <class A, class B> bool operator()(const A &a, const B &b) const {
            return View(a) < View(b);
        }
    };
    static constexpr uint64_t kNeverSeen = ~uint64_t{0};

    // Storing null withdraws.
    void Store(const std::string &name, const std::string &key, std::shared_ptr<void> service);
    void *Lookup(std::string_view name, std::string_view key) const;

    std::map<Key, std::shared_ptr<void>, KeyLess> services_;
    mutable std::set<Key> gated_;
    uint64_t generation_ = 0; // changes with every Store
};

} // namespace lacewyn

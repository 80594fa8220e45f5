#pragma once
// Allocation base, reference counting and the smart pointers every work-area object is held by.
#include <kvwa/export.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace KvWA2000 {

// Thrown by value; empty, but exported so a catch in another module matches.
class KVWA_API Except {};
class KVWA_API BadParams : public Except {};
class KVWA_API OutOfMemory : public Except {};
class KVWA_API FileError : public Except {};

// Objects allocated in any module are freed by kvwa's allocator, whoever drops them.
class KVWA_API MemObj {
public:
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;
};

class KVWA_API RefObj : public MemObj {
public:
    RefObj();
    // A copy gets its own lock and starts unreferenced.
    RefObj(const RefObj &);
    virtual ~RefObj();
    RefObj &operator=(const RefObj &);

    void AddRef() const;
    void Lock() const;
    // The thread that brings the count from 1 to 0 deletes the object.
    void Release() const;
    void Unlock() const;
    bool IsShared() const;

protected:
    virtual void DeleteUnreferenced() const;
    std::mutex &ObjectMutex() const { return mutex_; }

private:
    mutable std::mutex mutex_;
    mutable std::atomic<int32_t> count_{0};
};

// Holds one reference; copying adds one, destruction releases it. Assignment takes the new
// reference before releasing the old one.
template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(T *p) : p_(p) {
        if (p_)
            p_->AddRef();
    }
    Ptr(const Ptr &other) : Ptr(other.p_) {}
    // Ptr<T> converts to Ptr<const T> and to pointers of base classes.
    template <class U> Ptr(const Ptr<U> &other) : Ptr(other.get()) {}
    Ptr(Ptr &&other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~Ptr() {
        if (p_)
            p_->Release();
    }
    Ptr &operator=(const Ptr &other) { return *this = other.p_; }
    Ptr &operator=(Ptr &&other) noexcept {
        if (this != &other) {
            T *old = p_;
            p_ = other.p_;
            other.p_ = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }
    Ptr &operator=(T *p) {
        if (p != p_) {
            if (p)
                p->AddRef();
            T *old = p_;
            p_ = p;
            if (old)
                old->Release();
        }
        return *this;
    }
    T *operator->() const { return p_; }
    T &operator*() const { return *p_; }
    T *get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T *p_ = nullptr;
};

// Gives only const use of the object (read accesses).
template <class T> using CPtr = Ptr<const T>;

} // namespace KvWA2000

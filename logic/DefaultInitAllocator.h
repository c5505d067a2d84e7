#pragma once

// An allocator whose value-less construct() default-initialises, so that
// growing a vector of a trivial type with resize() leaves the new elements
// unwritten instead of zero-filling them: for buffers that are written in
// place right after they grow.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace trivane::logic {

template <typename T, typename Base = std::allocator<T>>
class DefaultInitAllocator : public Base {
    using Traits = std::allocator_traits<Base>;

public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
    };

    using Base::Base;

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        Traits::construct(static_cast<Base&>(*this), at, std::forward<Args>(args)...);
    }
};

} // namespace trivane::logic

#pragma once
// A set of the values of an enumeration, one bit per value (bit n for the
// value n), the way the class library's "set of" types behave: include,
// exclude, test, union, intersection and difference, and the bits
// themselves where a device or a file wants the set as a number.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace nv::platform {

template <typename E>
class Set {
    static_assert(std::is_enum_v<E>, "a set holds the values of an enumeration");

public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> values) {
        for (E v : values) bits_ |= Bit(v);
    }
    // The set whose value n is in when bit n is set; bits of no value are kept.
    static constexpr Set FromBits(uint64_t bits) {
        Set s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint64_t Bits() const { return bits_; }
    constexpr Set& Include(E v) {
        bits_ |= Bit(v);
        return *this;
    }
    constexpr Set& Exclude(E v) {
        bits_ &= ~Bit(v);
        return *this;
    }

    constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }
    constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }
    constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr Set& operator+=(Set o) { return *this = *this + o; }
    constexpr Set& operator*=(Set o) { return *this = *this * o; }
    constexpr Set& operator-=(Set o) { return *this = *this - o; }
    // Subset, as the class library writes it: [ssShift] <= Shift.
    constexpr bool operator<=(Set o) const { return (bits_ & ~o.bits_) == 0; }
    constexpr bool operator==(const Set&) const = default;

private:
    static constexpr uint64_t Bit(E v) {
        auto n = static_cast<std::underlying_type_t<E>>(v);
        return n >= 0 && n < 64 ? uint64_t(1) << n : 0;
    }
    uint64_t bits_ = 0;
};

}  // namespace nv::platform

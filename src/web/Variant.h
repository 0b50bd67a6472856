#pragma once
// The values that cross the script bridge, and the argument record of a page call.
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// Kinds as the script engine hands them over: JavaScript strings are String, integral
// numbers I4 (as a script engine passes them), other numbers Double, booleans Bool, null and
// undefined Empty. Int and UInt are the integer kinds a caller may pass explicitly.
enum class VariantType { Empty, String, I4, Int, UInt, Double, Bool };

struct Variant {
  VariantType type = VariantType::Empty;
  std::string text;          // String: UTF-8
  std::int64_t integer = 0;  // I4, Int, UInt
  double real = 0;           // Double
  bool boolean = false;      // Bool

  static Variant String(std::string value) { return {VariantType::String, std::move(value), 0, 0, false}; }
  static Variant I4(std::int32_t value) { return {VariantType::I4, {}, value, 0, false}; }
  static Variant Int(std::int32_t value) { return {VariantType::Int, {}, value, 0, false}; }
  static Variant UInt(std::uint32_t value) { return {VariantType::UInt, {}, value, 0, false}; }
  static Variant Double(double value) { return {VariantType::Double, {}, 0, value, false}; }
  static Variant Bool(bool value) { return {VariantType::Bool, {}, 0, 0, value}; }
  bool operator==(const Variant&) const = default;
};

// The arguments of one call in the platform's order: element 0 is the LAST argument,
// element n - 1 the first.
using ArgumentRecord = std::vector<Variant>;

}  // namespace web

#pragma once
// Data embedded in the program at build time (the forms, the icon), looked up
// by name. Names compare without regard to ASCII case, as resource names do.
// The table is filled before main and read from the GUI thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The bytes stored under name; empty when the program holds no such resource.
// Throws Exception when two resources were embedded under the same name.
std::span<const std::uint8_t> FindResource(std::string_view name);

// Enters one embedded resource into the table. The generated sources of
// tolvar_add_form_resources and tolvar_add_file_resource hold one each.
class ResourceRegistration {
public:
    ResourceRegistration(std::string_view name, std::span<const std::uint8_t> bytes);
};

// For tests: while it lives, name stands for a copy of bytes (empty bytes make
// the resource absent). Destruction restores what was there before.
class ResourceOverride {
public:
    ResourceOverride(std::string_view name, std::span<const std::uint8_t> bytes);
    ~ResourceOverride();
    ResourceOverride(const ResourceOverride&) = delete;
    ResourceOverride& operator=(const ResourceOverride&) = delete;

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace vcl

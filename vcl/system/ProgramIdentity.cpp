/*
 * Keeps one identity for the whole process; setting it again replaces the previous one.
 */
#include "vcl/system/ProgramIdentity.h"

namespace vcl {
namespace {

ProgramIdentity given;

} // namespace

void SetProgramIdentity(const ProgramIdentity& identity) noexcept { given = identity; }

const ProgramIdentity& Program() noexcept { return given; }

} // namespace vcl

/*
 * Keeps the hook table in a process-wide array whose first g_count slots are in use, without gaps.
 * Add and Remove edit it by name, and the broadcast calls walk it from the front, skipping null
 * hooks, so the order of adding is the order of calling.
 */
#include "platform/core/EngineServices.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/core/Assert.h"

namespace dh {
namespace {
// A fixed array: the frame walks it, and it never allocates.
std::array<EngineService, EngineServices::kCapacity> g_services;
std::size_t g_count = 0;
bool g_installed = false;

// Compares the text, not the pointers. The table stores only the name pointer, so the string must
// outlive its entry; a literal does.
int IndexOf(const char* name) {
  for (std::size_t i = 0; i < g_count; ++i)
    if (std::strcmp(g_services[i].name, name) == 0) return int(i);
  return -1;
}
}  // namespace

void EngineServices::Add(const EngineService& service) {
  if (const int i = IndexOf(service.name); i >= 0) {
    // Replacing in place keeps the call order and needs no free slot, so it works on a full table
    // too.
    g_services[std::size_t(i)] = service;
    return;
  }
  if (!DH_ASSERT(g_count < kCapacity, "engine",
                 "no room for the service " + std::string(service.name) + "; raise kCapacity"))
    return;
  g_services[g_count++] = service;
}

bool EngineServices::Remove(const char* name) {
  const int i = IndexOf(name);
  if (i < 0) return false;
  // Closes the gap by shifting later entries down, which keeps their order: removing B from A, B,
  // C leaves A, C. The vacated last slot is then blanked.
  for (std::size_t j = std::size_t(i); j + 1 < g_count; ++j) g_services[j] = g_services[j + 1];
  g_services[--g_count] = {};
  return true;
}

const EngineService* EngineServices::Find(const char* name) {
  const int i = IndexOf(name);
  // Points into the table itself, so a later Remove can put another service behind the same
  // pointer.
  return i < 0 ? nullptr : &g_services[std::size_t(i)];
}

std::size_t EngineServices::Count() { return g_count; }
bool EngineServices::Installed() { return g_installed; }
void EngineServices::MarkInstalled() { g_installed = true; }

void EngineServices::ResetAll() {
  for (std::size_t i = 0; i < g_count; ++i)
    if (g_services[i].reset) g_services[i].reset();
}

void EngineServices::Advance(float scaledDt, float realDt) {
  for (std::size_t i = 0; i < g_count; ++i)
    if (g_services[i].advance) g_services[i].advance(scaledDt, realDt);
}

void EngineServices::ObjectFreed(SceneObject& object) {
  for (std::size_t i = 0; i < g_count; ++i)
    if (g_services[i].objectFreed) g_services[i].objectFreed(object);
}

void EngineServices::EngineEnded() {
  for (std::size_t i = 0; i < g_count; ++i)
    if (g_services[i].engineEnded) g_services[i].engineEnded();
}

}  // namespace dh

/*
 * Drops one reference, keeping the new count in a local because deletion frees the member.
 */
#include "core/RefCounted.h"

#include <cassert>

int32_t RefCounted::Release() {
  assert(m_count > 0 && "Release without a matching AddRef");
  int32_t count = --m_count;
  if (count <= 0) delete this;
  return count;
}

// The recording backend: the shared device with nothing behind it but the journal.
#include "common/Direct3D.h"
#include "common/Format.h"
#include "common/Journal.h"

namespace d3d8 {
namespace {

// Each hook reports success at once and touches nothing, so the backend can neither fail a call
// nor change state; whatever a caller observes comes from Device itself.
class RecordingDevice final : public Device {
 public:
  using Device::Device;

 protected:
  HRESULT BackendClear(DWORD, D3DCOLOR, float, DWORD) override { return D3D_OK; }
  HRESULT BackendDraw(const DrawCall&) override { return D3D_OK; }
  HRESULT BackendPresent() override { return D3D_OK; }
  HRESULT BackendReset(const D3DPRESENT_PARAMETERS&) override { return D3D_OK; }
  void BackendShutdown() override {}
  void BackendResourceDestroyed(ResourceCore*) override {}
};

class RecordingDirect3D final : public Direct3D {
 public:
  explicit RecordingDirect3D(const D3D8RecordingConfig& config) : Direct3D(config.adapter, true) {}

 protected:
  // The HRESULT argument is left unwritten, because construction here has no failure to report
  // through it. The window, behavior and presentation parameters go straight to the constructor.
  Device* NewDevice(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, HRESULT*) override {
    return new RecordingDevice(window, behavior, pp, adapter_, true);
  }
};

}  // namespace

IDirect3D8* CreateRecordingDirect3D(const D3D8RecordingConfig& config) { return new RecordingDirect3D(config); }

}  // namespace d3d8

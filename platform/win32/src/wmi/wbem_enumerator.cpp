/*
 * Hands out a fixed list of WmiObjects through IEnumWbemClassObject. Each Next wraps the following
 * objects as new class objects and advances one shared cursor under a mutex. The timeout argument
 * is ignored.
 */
#include <mutex>

#include "internal/shell/com_object.h"
#include "internal/wmi/wmi_objects.h"

namespace win32_impl {
namespace {

class Enumerator final : public ComObject<IEnumWbemClassObject, IID_IEnumWbemClassObject> {
 public:
  explicit Enumerator(std::vector<WmiObject> objects) : objects_(std::move(objects)) {}

  HRESULT Next(LONG, ULONG count, IWbemClassObject** objects, ULONG* returned) override {
    if (!objects || !returned) return WBEM_E_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(mutex_);
    ULONG given = 0;
    while (given < count && next_ < objects_.size()) objects[given++] = NewWbemClassObject(objects_[next_++]);
    *returned = given;
    // Returning fewer objects than asked, zero included once the list is used up, gives
    // WBEM_S_FALSE, which marks the end of the enumeration.
    return given == count ? WBEM_S_NO_ERROR : WBEM_S_FALSE;
  }

 private:
  std::mutex mutex_;  // one enumeration, whichever thread asks
  const std::vector<WmiObject> objects_;
  std::size_t next_ = 0;
};

}  // namespace

IEnumWbemClassObject* NewWbemEnumerator(std::vector<WmiObject> objects) { return new Enumerator(std::move(objects)); }

}  // namespace win32_impl

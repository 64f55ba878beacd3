// The one set of hooks of the process.
#include "KOVAS/platform/KOVAS_Services.h"

namespace kovas {

KOVAS_Services& KOVAS_Services::get() {
    static KOVAS_Services services;
    return services;
}

}  // namespace kovas

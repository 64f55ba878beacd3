// A promotion's common texts, with missing ones kept as "null".
#include "KOVAS/promotion/KOVAS_PromotionEntry.h"

namespace kovas {

KOVAS_PromotionEntry::KOVAS_PromotionEntry(int idObj_, const char* name_, const char* fileName_,
                                           const char* linkAndroid_, const char* linkIos_,
                                           const char* linkAmazon_)
    : idObj(idObj_),
      name(textOrNull(name_)),
      fileName(textOrNull(fileName_)),
      linkAndroid(textOrNull(linkAndroid_)),
      linkIos(textOrNull(linkIos_)),
      linkAmazon(textOrNull(linkAmazon_)) {}

}  // namespace kovas

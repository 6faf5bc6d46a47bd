// The variant cycles of the letters of the languages written in Latin script.
#include "keyboards/letterVariants.h"

namespace {

struct cycle {
  char32_t plain;
  std::u32string_view variants;
};

// Most used first across French, German, Spanish, Portuguese, Italian, Polish, Czech, Slovak,
// Turkish, Hungarian and the Nordic languages, so that the common ones take the fewest steps.
constexpr cycle cycles[] = {
    {U'a', U"áàäâãåąæ"}, {U'c', U"çčć"},     {U'd', U"ďð"},      {U'e', U"éèêëěę"},
    {U'g', U"ğ"},        {U'i', U"íìîïı"},   {U'l', U"łľĺ"},     {U'n', U"ñńň"},
    {U'o', U"óöôòõøőœ"}, {U'r', U"řŕ"},      {U's', U"ßšśş"},    {U't', U"ťþ"},
    {U'u', U"úüùûůű"},   {U'y', U"ýÿ"},      {U'z', U"žżź"},
    {U'A', U"ÁÀÄÂÃÅĄÆ"}, {U'C', U"ÇČĆ"},     {U'D', U"ĎÐ"},      {U'E', U"ÉÈÊËĚĘ"},
    {U'G', U"Ğ"},        {U'I', U"ÍÌÎÏİ"},   {U'L', U"ŁĽĹ"},     {U'N', U"ÑŃŇ"},
    {U'O', U"ÓÖÔÒÕØŐŒ"}, {U'R', U"ŘŔ"},      {U'S', U"ẞŠŚŞ"},    {U'T', U"ŤÞ"},
    {U'U', U"ÚÜÙÛŮŰ"},   {U'Y', U"ÝŸ"},      {U'Z', U"ŽŻŹ"},
    // Spanish opening marks, quotation marks, currencies.
    {U'?', U"¿"},        {U'!', U"¡"},       {U'"', U"«»„“”"},   {U'$', U"€£¥"},
};

}  // namespace

namespace letterVariants {

std::u32string_view of(char32_t c) {
  for (const cycle& entry : cycles) {
    if (entry.plain == c) return entry.variants;
  }
  return {};
}

char32_t stepped(char32_t plain, size_t steps) {
  const std::u32string_view variants = of(plain);
  const size_t at = steps % (variants.size() + 1);
  return at == 0 ? plain : variants[at - 1];
}

char32_t next(char32_t c) {
  for (const cycle& entry : cycles) {
    if (entry.plain == c) return entry.variants.front();
    const size_t at = entry.variants.find(c);
    if (at != std::u32string_view::npos) return at + 1 < entry.variants.size() ? entry.variants[at + 1] : entry.plain;
  }
  return c;
}

char32_t previous(char32_t c) {
  for (const cycle& entry : cycles) {
    if (entry.plain == c) return entry.variants.back();
    const size_t at = entry.variants.find(c);
    if (at != std::u32string_view::npos) return at > 0 ? entry.variants[at - 1] : entry.plain;
  }
  return c;
}

}  // namespace letterVariants

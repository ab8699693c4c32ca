// Windows locale IDs (LCIDs) to locale IDs and back.
//
// The table has 130 groups, one per primary language (the low 10 bits of an
// LCID). A group's first pair is its language-neutral LCID, a value below
// 0x400, with the bare language code; that locale ID is the group's name.
// The groups are in ascending order of their names except that "lb" stands
// before "la" and "nl" before "nb": the binary search by name misses those,
// and the linear pass after it finds them. Two pairs do not share their
// group's primary language: 0x007f en_US_POSIX in the en group and 0x048c
// fa_AF in the fa group. An LCID may be listed under several IDs (0x0404 is
// zh_Hant_TW, zh_Hant and zh_TW); LCID to ID takes the first.
#include <string.h>

#include "locale/lcid.h"
#include "zyl/locale_id.h"

namespace {

// Converts between numeric LCIDs and locale ID strings over one static table that is searched in
// both directions. Number to string takes the low ten bits, picks the group whose first pair has
// that value and scans it for the full number. String to number finds a group by language name and
// compares the full ID with its pairs; if no name fits, it tries the groups one after another. The
// order of pairs matters, since the first of several equal matches is returned. The uloc_
// functions wrap these searches: one canonicalizes its input first, the other copies the result
// into the caller's buffer.
struct LcidPair {
    uint32_t lcid;
    const char *id;
};

// The lookups read pairs[0] without looking at count, so a group needs at least one pair. That
// first pair is the key in both directions: its lcid for the search by number, its id for the
// search by name.
struct LcidGroup {
    int32_t count;
    const LcidPair *pairs;
};

const LcidPair k_af[] = {{0x0036, "af"}, {0x0436, "af_ZA"}};
const LcidPair k_am[] = {{0x005e, "am"}, {0x045e, "am_ET"}};
const LcidPair k_ar[] = {{0x0001, "ar"},    {0x3801, "ar_AE"}, {0x3c01, "ar_BH"}, {0x1401, "ar_DZ"},
                         {0x0c01, "ar_EG"}, {0x0801, "ar_IQ"}, {0x2c01, "ar_JO"}, {0x3401, "ar_KW"},
                         {0x3001, "ar_LB"}, {0x1001, "ar_LY"}, {0x1801, "ar_MA"}, {0x2001, "ar_OM"},
                         {0x4001, "ar_QA"}, {0x0401, "ar_SA"}, {0x2801, "ar_SY"}, {0x1c01, "ar_TN"},
                         {0x2401, "ar_YE"}};
const LcidPair k_arn[] = {{0x007a, "arn"}, {0x047a, "arn_CL"}};
const LcidPair k_as[] = {{0x004d, "as"}, {0x044d, "as_IN"}};
// az_AZ shares 0x042c with the Latin-script IDs. It converts to 0x042c, which converts back to
// az_Latn_AZ, the first pair with that number.
const LcidPair k_az[] = {{0x002c, "az"},         {0x082c, "az_Cyrl_AZ"}, {0x082c, "az_Cyrl"},
                         {0x042c, "az_Latn_AZ"}, {0x042c, "az_Latn"},    {0x042c, "az_AZ"}};
const LcidPair k_ba[] = {{0x006d, "ba"}, {0x046d, "ba_RU"}};
const LcidPair k_be[] = {{0x0023, "be"}, {0x0423, "be_BY"}};
const LcidPair k_ber[] = {{0x005f, "ber"},
                          {0x045f, "ber_Arab_DZ"},
                          {0x045f, "ber_Arab"},
                          {0x085f, "ber_Latn_DZ"},
                          {0x085f, "ber_Latn"}};
const LcidPair k_bg[] = {{0x0002, "bg"}, {0x0402, "bg_BG"}};
const LcidPair k_bn[] = {{0x0045, "bn"}, {0x0845, "bn_BD"}, {0x0445, "bn_IN"}};
const LcidPair k_bo[] = {{0x0051, "bo"}, {0x0851, "bo_BT"}, {0x0451, "bo_CN"}};
const LcidPair k_br[] = {{0x007e, "br"}, {0x047e, "br_FR"}};
const LcidPair k_ca[] = {{0x0003, "ca"}, {0x0403, "ca_ES"}};
const LcidPair k_chr[] = {{0x005c, "chr"}, {0x045c, "chr_US"}};
const LcidPair k_co[] = {{0x0083, "co"}, {0x0483, "co_FR"}};
const LcidPair k_cs[] = {{0x0005, "cs"}, {0x0405, "cs_CZ"}};
const LcidPair k_cy[] = {{0x0052, "cy"}, {0x0452, "cy_GB"}};
const LcidPair k_da[] = {{0x0006, "da"}, {0x0406, "da_DK"}};
// 0x10407 is 0x0407 with bit 16 set, in the sort part of an LCID. The mask 0x3ff drops that bit,
// so both numbers lead to this group, and the comparison of the full number tells de_DE from its
// phonebook form.
const LcidPair k_de[] = {{0x0007, "de"},
                         {0x0c07, "de_AT"},
                         {0x0807, "de_CH"},
                         {0x0407, "de_DE"},
                         {0x1407, "de_LI"},
                         {0x1007, "de_LU"},
                         {0x10407, "de_DE@collation=phonebook"},
                         {0x10407, "de@collation=phonebook"}};
const LcidPair k_dv[] = {{0x0065, "dv"}, {0x0465, "dv_MV"}};
const LcidPair k_el[] = {{0x0008, "el"}, {0x0408, "el_GR"}};
// The last five territories share 0x0409 with en_US and must stay behind it, so that 0x0409
// converts to en_US. The 0x007f pair here serves only the way from ID to LCID, because a search by
// number for 0x007f does not match the key 0x0009.
const LcidPair k_en[] = {
    {0x0009, "en"},    {0x0c09, "en_AU"}, {0x2809, "en_BZ"},       {0x1009, "en_CA"},
    {0x0809, "en_GB"}, {0x1809, "en_IE"}, {0x4009, "en_IN"},       {0x2009, "en_JM"},
    {0x4409, "en_MY"}, {0x1409, "en_NZ"}, {0x3409, "en_PH"},       {0x4809, "en_SG"},
    {0x2c09, "en_TT"}, {0x0409, "en_US"}, {0x007f, "en_US_POSIX"}, {0x2409, "en_VI"},
    {0x1c09, "en_ZA"}, {0x3009, "en_ZW"}, {0x0409, "en_AS"},       {0x0409, "en_GU"},
    {0x0409, "en_MH"}, {0x0409, "en_MP"}, {0x0409, "en_UM"}};
// Gives 0x007f a key of its own, so that the search by number can find it.
const LcidPair k_en_US_POSIX[] = {{0x007f, "en_US_POSIX"}};
// Traditional sorting has the plain number 0x040a, while es_ES is 0x0c0a. An es_ES ID with some
// other keyword matches es_ES as its longest prefix and so falls back to 0x0c0a.
const LcidPair k_es[] = {{0x000a, "es"},
                         {0x2c0a, "es_AR"},
                         {0x400a, "es_BO"},
                         {0x340a, "es_CL"},
                         {0x240a, "es_CO"},
                         {0x140a, "es_CR"},
                         {0x1c0a, "es_DO"},
                         {0x300a, "es_EC"},
                         {0x0c0a, "es_ES"},
                         {0x100a, "es_GT"},
                         {0x480a, "es_HN"},
                         {0x080a, "es_MX"},
                         {0x4c0a, "es_NI"},
                         {0x180a, "es_PA"},
                         {0x280a, "es_PE"},
                         {0x500a, "es_PR"},
                         {0x3c0a, "es_PY"},
                         {0x440a, "es_SV"},
                         {0x540a, "es_US"},
                         {0x380a, "es_UY"},
                         {0x200a, "es_VE"},
                         {0x040a, "es_ES@collation=traditional"},
                         {0x040a, "es@collation=traditional"}};
const LcidPair k_et[] = {{0x0025, "et"}, {0x0425, "et_EE"}};
const LcidPair k_eu[] = {{0x002d, "eu"}, {0x042d, "eu_ES"}};
// The low ten bits of 0x048c are 0x08c, so a search by number passes this group and ends in the
// next one. The pair is needed here because fa_AF has the language fa, and a lookup by name stays
// in the group of that name.
const LcidPair k_fa[] = {{0x0029, "fa"}, {0x0429, "fa_IR"}, {0x048c, "fa_AF"}};
// The same ID appears twice because the first pair must carry the key 0x008c; 0x048c is then found
// as the second pair.
const LcidPair k_fa_AF[] = {{0x008c, "fa_AF"}, {0x048c, "fa_AF"}};
const LcidPair k_fi[] = {{0x000b, "fi"}, {0x040b, "fi_FI"}};
const LcidPair k_fil[] = {{0x0064, "fil"}, {0x0464, "fil_PH"}};
const LcidPair k_fo[] = {{0x0038, "fo"}, {0x0438, "fo_FO"}};
const LcidPair k_fr[] = {{0x000c, "fr"},    {0x080c, "fr_BE"}, {0x0c0c, "fr_CA"}, {0x240c, "fr_CD"},
                         {0x100c, "fr_CH"}, {0x300c, "fr_CI"}, {0x2c0c, "fr_CM"}, {0x040c, "fr_FR"},
                         {0x3c0c, "fr_HT"}, {0x140c, "fr_LU"}, {0x380c, "fr_MA"}, {0x180c, "fr_MC"},
                         {0x340c, "fr_ML"}, {0x200c, "fr_RE"}, {0x280c, "fr_SN"}};
const LcidPair k_fy[] = {{0x0062, "fy"}, {0x0462, "fy_NL"}};
// ga and gd share the key 0x003c, which converts to ga because that pair is first; with a region
// the numbers differ. No group is named gd, so that language is found by the linear pass of
// uprv_convertToLCID.
const LcidPair k_ga[] = {{0x003c, "ga"}, {0x003c, "gd"}, {0x083c, "ga_IE"}, {0x043c, "gd_GB"}};
const LcidPair k_gl[] = {{0x0056, "gl"}, {0x0456, "gl_ES"}};
const LcidPair k_gn[] = {{0x0074, "gn"}, {0x0474, "gn_PY"}};
const LcidPair k_gsw[] = {{0x0084, "gsw"}, {0x0484, "gsw_FR"}};
const LcidPair k_gu[] = {{0x0047, "gu"}, {0x0447, "gu_IN"}};
const LcidPair k_ha[] = {{0x0068, "ha"}, {0x0468, "ha_NG"}};
const LcidPair k_haw[] = {{0x0075, "haw"}, {0x0475, "haw_US"}};
const LcidPair k_he[] = {{0x000d, "he"}, {0x040d, "he_IL"}};
const LcidPair k_hi[] = {{0x0039, "hi"}, {0x0439, "hi_IN"}};
// hr, bs and sr sit together because their LCIDs have the same low ten bits, 0x01a. bs and sr are
// no group names, so they are found by the linear pass. A bare sr gives 0x0c1a, which converts
// back to sr_Cyrl_CS.
const LcidPair k_hr[] = {
    {0x001a, "hr"},         {0x141a, "bs_Latn_BA"}, {0x141a, "bs_Latn"},    {0x141a, "bs_BA"},
    {0x141a, "bs"},         {0x201a, "bs_Cyrl_BA"}, {0x201a, "bs_Cyrl"},    {0x101a, "hr_BA"},
    {0x041a, "hr_HR"},      {0x181a, "sr_Latn_BA"}, {0x081a, "sr_Latn_CS"}, {0x081a, "sr_Latn"},
    {0x1c1a, "sr_Cyrl_BA"}, {0x0c1a, "sr_Cyrl_CS"}, {0x0c1a, "sr_Cyrl"},    {0x0c1a, "sr"}};
const LcidPair k_hu[] = {{0x000e, "hu"}, {0x040e, "hu_HU"}};
const LcidPair k_hy[] = {{0x002b, "hy"}, {0x042b, "hy_AM"}};
const LcidPair k_id[] = {{0x0021, "id"}, {0x0421, "id_ID"}};
const LcidPair k_ig[] = {{0x0070, "ig"}, {0x0470, "ig_NG"}};
const LcidPair k_ii[] = {{0x0078, "ii"}, {0x0478, "ii_CN"}};
const LcidPair k_is[] = {{0x000f, "is"}, {0x040f, "is_IS"}};
const LcidPair k_it[] = {{0x0010, "it"}, {0x0810, "it_CH"}, {0x0410, "it_IT"}};
const LcidPair k_iu[] = {{0x005d, "iu"},
                         {0x045d, "iu_Cans_CA"},
                         {0x045d, "iu_Cans"},
                         {0x085d, "iu_Latn_CA"},
                         {0x085d, "iu_Latn"}};
// The he group has the same numbers and stands earlier, so no LCID converts to iw. This group
// serves the other direction: iw_IL gives 0x040d, which converts back to he_IL.
const LcidPair k_iw[] = {{0x000d, "iw"}, {0x040d, "iw_IL"}};
const LcidPair k_ja[] = {{0x0011, "ja"}, {0x0411, "ja_JP"}};
const LcidPair k_ka[] = {{0x0037, "ka"}, {0x0437, "ka_GE"}};
const LcidPair k_kk[] = {{0x003f, "kk"}, {0x043f, "kk_KZ"}};
const LcidPair k_kl[] = {{0x006f, "kl"}, {0x046f, "kl_GL"}};
const LcidPair k_km[] = {{0x0053, "km"}, {0x0453, "km_KH"}};
const LcidPair k_kn[] = {{0x004b, "kn"}, {0x044b, "kn_IN"}};
const LcidPair k_ko[] = {{0x0012, "ko"}, {0x0812, "ko_KP"}, {0x0412, "ko_KR"}};
const LcidPair k_kok[] = {{0x0057, "kok"}, {0x0457, "kok_IN"}};
const LcidPair k_kr[] = {{0x0071, "kr"}, {0x0471, "kr_NG"}};
const LcidPair k_ks[] = {{0x0060, "ks"}, {0x0860, "ks_IN"}, {0x0460, "ks_Arab_IN"}};
const LcidPair k_ky[] = {{0x0040, "ky"}, {0x0440, "ky_KG"}};
// The first probe of the binary search is index 65, la. As lb sorts after it, the search moves
// right, away from index 64 where this group stands.
const LcidPair k_lb[] = {{0x006e, "lb"}, {0x046e, "lb_LU"}};
const LcidPair k_la[] = {{0x0076, "la"}, {0x0476, "la_IT"}};
const LcidPair k_lo[] = {{0x0054, "lo"}, {0x0454, "lo_LA"}};
const LcidPair k_lt[] = {{0x0027, "lt"}, {0x0427, "lt_LT"}};
const LcidPair k_lv[] = {{0x0026, "lv"}, {0x0426, "lv_LV"}};
const LcidPair k_mi[] = {{0x0081, "mi"}, {0x0481, "mi_NZ"}};
const LcidPair k_mk[] = {{0x002f, "mk"}, {0x042f, "mk_MK"}};
const LcidPair k_ml[] = {{0x004c, "ml"}, {0x044c, "ml_IN"}};
const LcidPair k_mn[] = {{0x0050, "mn"}, {0x0850, "mn_CN"}, {0x0450, "mn_MN"}};
const LcidPair k_mni[] = {{0x0058, "mni"}, {0x0458, "mni_IN"}};
const LcidPair k_moh[] = {{0x007c, "moh"}, {0x047c, "moh_CA"}};
const LcidPair k_mr[] = {{0x004e, "mr"}, {0x044e, "mr_IN"}};
const LcidPair k_ms[] = {{0x003e, "ms"}, {0x083e, "ms_BN"}, {0x043e, "ms_MY"}};
const LcidPair k_mt[] = {{0x003a, "mt"}, {0x043a, "mt_MT"}};
const LcidPair k_my[] = {{0x0055, "my"}, {0x0455, "my_MM"}};
const LcidPair k_ne[] = {{0x0061, "ne"}, {0x0861, "ne_IN"}, {0x0461, "ne_NP"}};
// This group is at index 80 and nb at 81. The search for nl probes 65, 97 and 81, finds that nl
// sorts after nb and moves right, past this group.
const LcidPair k_nl[] = {{0x0013, "nl"}, {0x0813, "nl_BE"}, {0x0413, "nl_NL"}};
// Also holds no and nn, which have no groups of their own. 0x0414 converts to nb_NO and 0x0814 to
// nn_NO, so no and no_NO_NY do not survive a round trip.
const LcidPair k_nb[] = {{0x0014, "nb"},      {0x0414, "nb_NO"}, {0x0414, "no"},
                         {0x0414, "no_NO"},   {0x0814, "nn_NO"}, {0x0814, "nn"},
                         {0x0814, "no_NO_NY"}};
const LcidPair k_nso[] = {{0x006c, "nso"}, {0x046c, "nso_ZA"}};
const LcidPair k_oc[] = {{0x0082, "oc"}, {0x0482, "oc_FR"}};
const LcidPair k_om[] = {{0x0072, "om"}, {0x0472, "om_ET"}};
const LcidPair k_or[] = {{0x0048, "or"}, {0x0448, "or_IN"}};
const LcidPair k_pa[] = {{0x0046, "pa"}, {0x0446, "pa_IN"}, {0x0846, "pa_PK"}};
const LcidPair k_pl[] = {{0x0015, "pl"}, {0x0415, "pl_PL"}};
const LcidPair k_ps[] = {{0x0063, "ps"}, {0x0463, "ps_AF"}};
const LcidPair k_pt[] = {{0x0016, "pt"}, {0x0416, "pt_BR"}, {0x0816, "pt_PT"}};
const LcidPair k_qu[] = {{0x006b, "qu"}, {0x046b, "qu_BO"}, {0x086b, "qu_EC"}, {0x0c6b, "qu_PE"}};
const LcidPair k_qut[] = {{0x0086, "qut"}, {0x0486, "qut_GT"}};
const LcidPair k_rm[] = {{0x0017, "rm"}, {0x0417, "rm_CH"}};
const LcidPair k_ro[] = {{0x0018, "ro"}, {0x0418, "ro_RO"}};
// Key 0 also catches other numbers whose low ten bits are zero: 0x0400 matches no pair exactly and
// gives root.
const LcidPair k_root[] = {{0x0000, "root"}};
const LcidPair k_ru[] = {{0x0019, "ru"}, {0x0419, "ru_RU"}};
const LcidPair k_rw[] = {{0x0087, "rw"}, {0x0487, "rw_RW"}};
const LcidPair k_sa[] = {{0x004f, "sa"}, {0x044f, "sa_IN"}};
const LcidPair k_sah[] = {{0x0085, "sah"}, {0x0485, "sah_RU"}};
const LcidPair k_sd[] = {{0x0059, "sd"}, {0x0459, "sd_IN"}, {0x0859, "sd_PK"}};
// The sma, smj, smn and sms IDs are here because their numbers share the low bits 0x03b: 0x203b &
// 0x3ff is 0x03b, and the scan then finds sms_FI.
const LcidPair k_se[] = {{0x003b, "se"},     {0x0c3b, "se_FI"},  {0x043b, "se_NO"},
                         {0x083b, "se_SE"},  {0x183b, "sma_NO"}, {0x1c3b, "sma_SE"},
                         {0x103b, "smj_NO"}, {0x143b, "smj_SE"}, {0x243b, "smn_FI"},
                         {0x203b, "sms_FI"}};
const LcidPair k_si[] = {{0x005b, "si"}, {0x045b, "si_LK"}};
const LcidPair k_sk[] = {{0x001b, "sk"}, {0x041b, "sk_SK"}};
const LcidPair k_sl[] = {{0x0024, "sl"}, {0x0424, "sl_SI"}};
const LcidPair k_so[] = {{0x0077, "so"}, {0x0477, "so_ET"}};
const LcidPair k_sq[] = {{0x001c, "sq"}, {0x041c, "sq_AL"}};
const LcidPair k_sv[] = {{0x001d, "sv"}, {0x081d, "sv_FI"}, {0x041d, "sv_SE"}};
const LcidPair k_sw[] = {{0x0041, "sw"}, {0x0441, "sw_KE"}};
const LcidPair k_syr[] = {{0x005a, "syr"}, {0x045a, "syr_SY"}};
const LcidPair k_ta[] = {{0x0049, "ta"}, {0x0449, "ta_IN"}};
const LcidPair k_te[] = {{0x004a, "te"}, {0x044a, "te_IN"}};
const LcidPair k_tg[] = {{0x0028, "tg"}, {0x0428, "tg_TJ"}};
const LcidPair k_th[] = {{0x001e, "th"}, {0x041e, "th_TH"}};
const LcidPair k_ti[] = {{0x0073, "ti"}, {0x0873, "ti_ER"}, {0x0473, "ti_ET"}};
const LcidPair k_tk[] = {{0x0042, "tk"}, {0x0442, "tk_TM"}};
const LcidPair k_tn[] = {{0x0032, "tn"}, {0x0432, "tn_BW"}};
const LcidPair k_tr[] = {{0x001f, "tr"}, {0x041f, "tr_TR"}};
const LcidPair k_tt[] = {{0x0044, "tt"}, {0x0444, "tt_RU"}};
const LcidPair k_ug[] = {{0x0080, "ug"}, {0x0480, "ug_CN"}};
const LcidPair k_uk[] = {{0x0022, "uk"}, {0x0422, "uk_UA"}};
const LcidPair k_ur[] = {{0x0020, "ur"}, {0x0820, "ur_IN"}, {0x0420, "ur_PK"}};
// uz_UZ goes with the Cyrillic number, unlike az_AZ, which goes with the Latin one. 0x0843
// converts back to uz_Cyrl_UZ.
const LcidPair k_uz[] = {{0x0043, "uz"},    {0x0843, "uz_Cyrl_UZ"}, {0x0843, "uz_Cyrl"},
                         {0x0843, "uz_UZ"}, {0x0443, "uz_Latn_UZ"}, {0x0443, "uz_Latn"}};
const LcidPair k_ve[] = {{0x0033, "ve"}, {0x0433, "ve_ZA"}};
const LcidPair k_vi[] = {{0x002a, "vi"}, {0x042a, "vi_VN"}};
// hsb_DE shares 0x042e with wen_DE and comes back as wen_DE, while dsb_DE has 0x082e to itself.
const LcidPair k_wen[] = {
    {0x002e, "wen"}, {0x042e, "wen_DE"}, {0x042e, "hsb_DE"}, {0x082e, "dsb_DE"}};
const LcidPair k_wo[] = {{0x0088, "wo"}, {0x0488, "wo_SN"}};
const LcidPair k_xh[] = {{0x0034, "xh"}, {0x0434, "xh_ZA"}};
const LcidPair k_yo[] = {{0x006a, "yo"}, {0x046a, "yo_NG"}};
// Forms with a script come before the short ones, so 0x0c04 converts to zh_Hant_HK, not zh_HK.
// zh_Hant_TW is listed under 0x0404 and 0x30404: both numbers convert to it, but it converts to
// 0x0404, the earlier pair.
const LcidPair k_zh[] = {{0x0004, "zh"},
                         {0x0804, "zh_Hans_CN"},
                         {0x0804, "zh_Hans"},
                         {0x0804, "zh_CN"},
                         {0x0c04, "zh_Hant_HK"},
                         {0x0c04, "zh_HK"},
                         {0x1404, "zh_Hant_MO"},
                         {0x1404, "zh_MO"},
                         {0x1004, "zh_Hans_SG"},
                         {0x1004, "zh_SG"},
                         {0x0404, "zh_Hant_TW"},
                         {0x0404, "zh_Hant"},
                         {0x0404, "zh_TW"},
                         {0x30404, "zh_Hant_TW"},
                         {0x30404, "zh_TW"},
                         {0x20404, "zh_Hant_TW@collation=stroke"},
                         {0x20404, "zh_TW@collation=stroke"},
                         {0x20804, "zh_Hans_CN@collation=stroke"},
                         {0x20804, "zh_CN@collation=stroke"}};
const LcidPair k_zu[] = {{0x0035, "zu"}, {0x0435, "zu_ZA"}};

// Takes the count from the array's type, so the argument has to be the array itself; a pointer
// would give a wrong count.
#define GROUP(pairs) \
    { (int32_t)(sizeof(pairs) / sizeof((pairs)[0])), pairs }
// A new group belongs at the place its first ID takes in strcmp order, where the binary search can
// find it. Where two groups have the same key number, the earlier one answers the search by
// number.
const LcidGroup kGroups[] = {
    GROUP(k_af),  GROUP(k_am),  GROUP(k_ar),  GROUP(k_arn), GROUP(k_as),    GROUP(k_az),
    GROUP(k_ba),  GROUP(k_be),  GROUP(k_ber), GROUP(k_bg),  GROUP(k_bn),    GROUP(k_bo),
    GROUP(k_br),  GROUP(k_ca),  GROUP(k_chr), GROUP(k_co),  GROUP(k_cs),    GROUP(k_cy),
    GROUP(k_da),  GROUP(k_de),  GROUP(k_dv),  GROUP(k_el),  GROUP(k_en),    GROUP(k_en_US_POSIX),
    GROUP(k_es),  GROUP(k_et),  GROUP(k_eu),  GROUP(k_fa),  GROUP(k_fa_AF), GROUP(k_fi),
    GROUP(k_fil), GROUP(k_fo),  GROUP(k_fr),  GROUP(k_fy),  GROUP(k_ga),    GROUP(k_gl),
    GROUP(k_gn),  GROUP(k_gsw), GROUP(k_gu),  GROUP(k_ha),  GROUP(k_haw),   GROUP(k_he),
    GROUP(k_hi),  GROUP(k_hr),  GROUP(k_hu),  GROUP(k_hy),  GROUP(k_id),    GROUP(k_ig),
    GROUP(k_ii),  GROUP(k_is),  GROUP(k_it),  GROUP(k_iu),  GROUP(k_iw),    GROUP(k_ja),
    GROUP(k_ka),  GROUP(k_kk),  GROUP(k_kl),  GROUP(k_km),  GROUP(k_kn),    GROUP(k_ko),
    GROUP(k_kok), GROUP(k_kr),  GROUP(k_ks),  GROUP(k_ky),  GROUP(k_lb),    GROUP(k_la),
    GROUP(k_lo),  GROUP(k_lt),  GROUP(k_lv),  GROUP(k_mi),  GROUP(k_mk),    GROUP(k_ml),
    GROUP(k_mn),  GROUP(k_mni), GROUP(k_moh), GROUP(k_mr),  GROUP(k_ms),    GROUP(k_mt),
    GROUP(k_my),  GROUP(k_ne),  GROUP(k_nl),  GROUP(k_nb),  GROUP(k_nso),   GROUP(k_oc),
    GROUP(k_om),  GROUP(k_or),  GROUP(k_pa),  GROUP(k_pl),  GROUP(k_ps),    GROUP(k_pt),
    GROUP(k_qu),  GROUP(k_qut), GROUP(k_rm),  GROUP(k_ro),  GROUP(k_root),  GROUP(k_ru),
    GROUP(k_rw),  GROUP(k_sa),  GROUP(k_sah), GROUP(k_sd),  GROUP(k_se),    GROUP(k_si),
    GROUP(k_sk),  GROUP(k_sl),  GROUP(k_so),  GROUP(k_sq),  GROUP(k_sv),    GROUP(k_sw),
    GROUP(k_syr), GROUP(k_ta),  GROUP(k_te),  GROUP(k_tg),  GROUP(k_th),    GROUP(k_ti),
    GROUP(k_tk),  GROUP(k_tn),  GROUP(k_tr),  GROUP(k_tt),  GROUP(k_ug),    GROUP(k_uk),
    GROUP(k_ur),  GROUP(k_uz),  GROUP(k_ve),  GROUP(k_vi),  GROUP(k_wen),   GROUP(k_wo),
    GROUP(k_xh),  GROUP(k_yo),  GROUP(k_zh),  GROUP(k_zu)};

constexpr int32_t kGroupCount = (int32_t)(sizeof(kGroups) / sizeof(kGroups[0]));
// Stops the build when a group is added or dropped without changing this number.
static_assert(kGroupCount == 130, "130 language groups");

// The LCID of the pair of group that is posixID, else of its longest pair
// that is a prefix of posixID ending at a '_' or '@' of it (a fallback).
uint32_t lookupInGroup(const LcidGroup &group, const char *posixID, UErrorCode *status) {
    // Index of the longest prefix so far; -1 means that no pair was a prefix.
    int32_t best = -1;
    int32_t bestLength = 0;
    for (int32_t i = 0; i < group.count; ++i) {
        const char *id = group.pairs[i].id;
        int32_t same = 0;
        // The loop also ends at the end of posixID, because a nonzero id character never equals
        // the terminator, so neither string is read past its end.
        while (id[same] != 0 && id[same] == posixID[same]) {
            ++same;
        }
        // Reaching the end of id means that all of it is a prefix of posixID. The strict
        // comparison keeps the earlier of two pairs with the same ID, both for an exact match and
        // for a fallback.
        if (id[same] == 0 && same > bestLength) {
            if (posixID[same] == 0) {
                return group.pairs[i].lcid;  // exact
            }
            // The scan goes on, as a longer prefix or an exact match may follow. For
            // de_DE@currency=EUR, de is kept first and later replaced by de_DE, which gives
            // 0x0407.
            best = i;
            bestLength = same;
        }
    }
    // en_ZZ falls back to en; "si" must not match "sid".
    if (best >= 0 && (posixID[bestLength] == '_' || posixID[bestLength] == '@')) {
        *status = U_USING_FALLBACK_WARNING;
        return group.pairs[best].lcid;
    }
    *status = U_ILLEGAL_ARGUMENT_ERROR;
    // The number goes back together with a failure status, so callers have to look at the status
    // before using it.
    return group.pairs[0].lcid;
}

}  // namespace

// The result points into the static table: it stays valid for the life of the program and must not
// be freed.
U_CAPI const char *U_EXPORT2 uprv_convertToPosix(uint32_t hostid, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    // Drops the region and sort bits. 0x20804 becomes 0x0004, the key of the zh group.
    uint32_t language = hostid & 0x3ff;
    for (const LcidGroup &group : kGroups) {
        if (group.pairs[0].lcid == language) {
            for (int32_t i = 0; i < group.count; ++i) {
                // Compares the whole number, sort bits included, so 0x0804 and 0x20804 give
                // different IDs within one group.
                if (group.pairs[i].lcid == hostid) {
                    return group.pairs[i].id;
                }
            }
            // This leaves the status as it was, without a fallback warning: 0x7c07 has the low
            // bits 0x007 and no pair of its own, and gives plain de.
            return group.pairs[0].id;  // an unknown sublanguage: the language
        }
    }
    *status = U_ILLEGAL_ARGUMENT_ERROR;
    return nullptr;
}

U_CAPI uint32_t U_EXPORT2 uprv_convertToLCID(const char *langID, const char *posixID,
                                             UErrorCode *status) {
    // Index 0 of each string is tested before index 1, so an empty string is not read past its
    // terminator. An ID shorter than two characters gives 0 with the status unchanged.
    if (status == nullptr || U_FAILURE(*status) || langID == nullptr || posixID == nullptr ||
        langID[0] == 0 || langID[1] == 0 || posixID[0] == 0 || posixID[1] == 0) {
        return 0;
    }
    int32_t low = 0;
    // high is exclusive, and low moves to mid itself, not mid + 1.
    int32_t high = kGroupCount;
    int32_t last = 0;
    while (low < high) {
        int32_t mid = (low + high) / 2;
        // Because low can stay at mid, a range of one group would give the same mid forever;
        // meeting the last probe again ends the search. For bs the probes are 65, 32, 16, 8, 12,
        // 14, 13 and 12, and the next one is 12 again.
        if (mid == last) {
            break;
        }
        // Compares the language alone with the group names; the region and keywords of posixID
        // matter only inside lookupInGroup. For de the probes are 65, 32, 16, 24, 20, 18 and 19.
        int cmp = strcmp(langID, kGroups[mid].pairs[0].id);
        if (cmp < 0) {
            high = mid;
        } else if (cmp > 0) {
            low = mid;
        } else {
            // A group found by name settles the result, even if that is a fallback or an error;
            // the other groups are not tried.
            return lookupInGroup(kGroups[mid], posixID, status);
        }
        last = mid;
    }
    // Not found by name (a group out of order, or a language listed in
    // another group): every group in turn, an exact match first.
    bool haveFallback = false;
    uint32_t fallback = 0;
    for (const LcidGroup &group : kGroups) {
        // A fresh status for each group keeps one group's mismatch from counting against the next,
        // and lets U_ZERO_ERROR stand for an exact match.
        UErrorCode groupStatus = U_ZERO_ERROR;
        uint32_t lcid = lookupInGroup(group, posixID, &groupStatus);
        // The exact match ends the pass even if an earlier group offered a fallback. bs_BA is
        // found this way in the hr group and gives 0x141a.
        if (groupStatus == U_ZERO_ERROR) {
            return lcid;
        }
        if (groupStatus == U_USING_FALLBACK_WARNING) {
            haveFallback = true;
            // A later fallback replaces an earlier one, so the last group that offers one decides.
            fallback = lcid;
        }
    }
    if (haveFallback) {
        *status = U_USING_FALLBACK_WARNING;
        return fallback;
    }
    *status = U_ILLEGAL_ARGUMENT_ERROR;
    return 0;
}

// The language picks the group and the canonical name picks the pair within it. Every failure is
// returned as 0, as there is no status parameter to report it.
U_CAPI uint32_t U_EXPORT2 uloc_getLCID(const char *localeID) {
    UErrorCode status = U_ZERO_ERROR;
    char language[ULOC_FULLNAME_CAPACITY];
    uloc_getLanguage(localeID, language, sizeof(language), &status);
    // The table lists canonical IDs: en-us is looked up as en_US,
    // de__PHONEBOOK as de@collation=phonebook, de_DE.utf8@euro as
    // de_DE@currency=EUR (so as de_DE).
    char name[ULOC_FULLNAME_CAPACITY * 2];
    uloc_canonicalize(localeID, name, sizeof(name), &status);
    // Warnings are refused too, so a name that was cut or left without a terminator never reaches
    // the string comparisons.
    if (status != U_ZERO_ERROR) {
        return 0;
    }
    uint32_t lcid = uprv_convertToLCID(language, name, &status);
    // A fallback is only a warning and keeps its number: en_ZZ gives 0x0009, the number of en. The
    // test for failure is needed because a group without a match still returns its first number.
    return U_FAILURE(status) ? 0 : lcid;
}

U_CAPI int32_t U_EXPORT2 uloc_getLocaleForLCID(uint32_t hostID, char *locale,
                                               int32_t localeCapacity, UErrorCode *status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    // A null buffer is accepted with capacity 0, which lets a caller ask for the length alone.
    if (localeCapacity < 0 || (locale == nullptr && localeCapacity > 0)) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // A null result comes with the status already set, so the caller sees that error and a length
    // of 0.
    const char *id = uprv_convertToPosix(hostID, status);
    if (id == nullptr) {
        return 0;
    }
    int32_t length = (int32_t)strlen(id);
    // Room for the terminator is required. 0x0407 gives de_DE with length 5 and needs a capacity
    // of 6; with 5 nothing is written, and the returned length tells the caller to allow one more.
    if (localeCapacity < length + 1) {
        *status = U_BUFFER_OVERFLOW_ERROR;
        return length;
    }
    // The extra byte copies the terminator along with the ID.
    memcpy(locale, id, length + 1);
    return length;
}

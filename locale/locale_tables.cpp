// The constant tables of locale IDs: the ISO 639 language and ISO 3166
// country codes in both lengths, and the maps uloc_canonicalize applies.
#include "locale/locale_tables.h"

#include <stddef.h>

// Lookups here turn a language or country code, cut from a locale ID, into a row number, and that
// number then picks the same row in the list of the other length. The four find functions do not
// walk the string lists: they scan packed copies that are built from them at compile time. Row
// numbers count the nullptr rows too, so a number also tells the part: below the first nullptr the
// code is current, above it obsolete. Two further maps hold rewrites, one from a variant to a
// keyword and value, the other from a whole ID to its canonical form. All the data is constant, so
// the lookups need no setup and no lock.
U_NAMESPACE_BEGIN
namespace loctab {

// Each list: the current codes, nullptr, the obsolete codes, nullptr. The
// parallel lists have one row per row, so a position found in one indexes
// the other; the first nullptr keeps both parts aligned.

constexpr const char *kLanguages[] = {
    "aa",  "ab",    "ace", "ach", "ada", "ady", "ae",  "af",  "afa",   "afh", "ain", "ak",  "akk",
    "ale", "alg",   "alt", "am",  "an",  "ang", "anp", "apa", "ar",    "arc", "arn", "arp", "art",
    "arw", "as",    "ast", "ath", "aus", "av",  "awa", "ay",  "az",    "ba",  "bad", "bai", "bal",
    "ban", "bas",   "bat", "be",  "bej", "bem", "ber", "bg",  "bh",    "bho", "bi",  "bik", "bin",
    "bla", "bm",    "bn",  "bnt", "bo",  "br",  "bra", "bs",  "btk",   "bua", "bug", "byn", "ca",
    "cad", "cai",   "car", "cau", "cch", "ce",  "ceb", "cel", "ch",    "chb", "chg", "chk", "chm",
    "chn", "cho",   "chp", "chr", "chy", "cmc", "co",  "cop", "cpe",   "cpf", "cpp", "cr",  "crh",
    "crp", "cs",    "csb", "cu",  "cus", "cv",  "cy",  "da",  "dak",   "dar", "day", "de",  "del",
    "den", "dgr",   "din", "doi", "dra", "dsb", "dua", "dum", "dv",    "dyu", "dz",  "ee",  "efi",
    "egy", "eka",   "el",  "elx", "en",  "enm", "eo",  "es",  "et",    "eu",  "ewo", "fa",  "fan",
    "fat", "ff",    "fi",  "fil", "fiu", "fj",  "fo",  "fon", "fr",    "frm", "fro", "frr", "frs",
    "fur", "fy",    "ga",  "gaa", "gay", "gba", "gd",  "gem", "gez",   "gil", "gl",  "gmh", "gn",
    "goh", "gon",   "gor", "got", "grb", "grc", "gsw", "gu",  "gv",    "gwi", "ha",  "hai", "haw",
    "he",  "hi",    "hil", "him", "hit", "hmn", "ho",  "hr",  "hsb",   "ht",  "hu",  "hup", "hy",
    "hz",  "ia",    "iba", "id",  "ie",  "ig",  "ii",  "ijo", "ik",    "ilo", "inc", "ine", "inh",
    "io",  "ira",   "iro", "is",  "it",  "iu",  "ja",  "jbo", "jpr",   "jrb", "jv",  "ka",  "kaa",
    "kab", "kac",   "kaj", "kam", "kar", "kaw", "kbd", "kcg", "kfo",   "kg",  "kha", "khi", "kho",
    "ki",  "kj",    "kk",  "kl",  "km",  "kmb", "kn",  "ko",  "kok",   "kos", "kpe", "kr",  "krc",
    "krl", "kro",   "kru", "ks",  "ku",  "kum", "kut", "kv",  "kw",    "ky",  "la",  "lad", "lah",
    "lam", "lb",    "lez", "lg",  "li",  "ln",  "lo",  "lol", "loz",   "lt",  "lu",  "lua", "lui",
    "lun", "luo",   "lus", "lv",  "mad", "mag", "mai", "mak", "man",   "map", "mas", "mdf", "mdr",
    "men", "mg",    "mga", "mh",  "mi",  "mic", "min", "mis", "mk",    "mkh", "ml",  "mn",  "mnc",
    "mni", "mno",   "mo",  "moh", "mos", "mr",  "ms",  "mt",  "mul",   "mun", "mus", "mwl", "mwr",
    "my",  "myn",   "myv", "na",  "nah", "nai", "nap", "nb",  "nd",    "nds", "ne",  "new", "ng",
    "nia", "nic",   "niu", "nl",  "nn",  "no",  "nog", "non", "nqo",   "nr",  "nso", "nub", "nv",
    "nwc", "ny",    "nym", "nyn", "nyo", "nzi", "oc",  "oj",  "om",    "or",  "os",  "osa", "ota",
    "oto", "pa",    "paa", "pag", "pal", "pam", "pap", "pau", "peo",   "phi", "phn", "pi",  "pl",
    "pon", "pra",   "pro", "ps",  "pt",  "qu",  "raj", "rap", "rar",   "rm",  "rn",  "ro",  "roa",
    "rom", "ru",    "rup", "rw",  "sa",  "sad", "sah", "sai", "sal",   "sam", "sas", "sat", "sc",
    "scn", "sco",   "sd",  "se",  "sel", "sem", "sg",  "sga", "sgn",   "shn", "si",  "sid", "sio",
    "sit", "sk",    "sl",  "sla", "sm",  "sma", "smi", "smj", "smn",   "sms", "sn",  "snk", "so",
    "sog", "son",   "sq",  "sr",  "srn", "srr", "ss",  "ssa", "st",    "su",  "suk", "sus", "sux",
    "sv",  "sw",    "syc", "syr", "ta",  "tai", "te",  "tem", "ter",   "tet", "tg",  "th",  "ti",
    "tig", "tiv",   "tk",  "tkl", "tl",  "tlh", "tli", "tmh", "tn",    "to",  "tog", "tpi", "tr",
    "ts",  "tsi",   "tt",  "tum", "tup", "tut", "tvl", "tw",  "ty",    "tyv", "udm", "ug",  "uga",
    "uk",  "umb",   "und", "ur",  "uz",  "vai", "ve",  "vi",  "vo",    "vot", "wa",  "wak", "wal",
    "war", "was",   "wen", "wo",  "xal", "xh",  "yao", "yap", "yi",    "yo",  "ypk", "za",  "zap",
    "zbl", "zen",   "zh",  "znd", "zu",  "zun", "zxx", "zza", nullptr, "in",  "iw",  "ji",  "jw",
    "sh",  nullptr,
};

// The ISO 639-2/T code of every row (the row itself for 3-letter rows). Kongo
// ("kg") is given its ISO 639-2 code "kon".
constexpr const char *kLanguages3[] = {
    "aar", "abk",   "ace", "ach", "ada", "ady", "ave", "afr", "afa",   "afh", "ain", "aka", "akk",
    "ale", "alg",   "alt", "amh", "arg", "ang", "anp", "apa", "ara",   "arc", "arn", "arp", "art",
    "arw", "asm",   "ast", "ath", "aus", "ava", "awa", "aym", "aze",   "bak", "bad", "bai", "bal",
    "ban", "bas",   "bat", "bel", "bej", "bem", "ber", "bul", "bih",   "bho", "bis", "bik", "bin",
    "bla", "bam",   "ben", "bnt", "bod", "bre", "bra", "bos", "btk",   "bua", "bug", "byn", "cat",
    "cad", "cai",   "car", "cau", "cch", "che", "ceb", "cel", "cha",   "chb", "chg", "chk", "chm",
    "chn", "cho",   "chp", "chr", "chy", "cmc", "cos", "cop", "cpe",   "cpf", "cpp", "cre", "crh",
    "crp", "ces",   "csb", "chu", "cus", "chv", "cym", "dan", "dak",   "dar", "day", "deu", "del",
    "den", "dgr",   "din", "doi", "dra", "dsb", "dua", "dum", "div",   "dyu", "dzo", "ewe", "efi",
    "egy", "eka",   "ell", "elx", "eng", "enm", "epo", "spa", "est",   "eus", "ewo", "fas", "fan",
    "fat", "ful",   "fin", "fil", "fiu", "fij", "fao", "fon", "fra",   "frm", "fro", "frr", "frs",
    "fur", "fry",   "gle", "gaa", "gay", "gba", "gla", "gem", "gez",   "gil", "glg", "gmh", "grn",
    "goh", "gon",   "gor", "got", "grb", "grc", "gsw", "guj", "glv",   "gwi", "hau", "hai", "haw",
    "heb", "hin",   "hil", "him", "hit", "hmn", "hmo", "hrv", "hsb",   "hat", "hun", "hup", "hye",
    "her", "ina",   "iba", "ind", "ile", "ibo", "iii", "ijo", "ipk",   "ilo", "inc", "ine", "inh",
    "ido", "ira",   "iro", "isl", "ita", "iku", "jpn", "jbo", "jpr",   "jrb", "jav", "kat", "kaa",
    "kab", "kac",   "kaj", "kam", "kar", "kaw", "kbd", "kcg", "kfo",   "kon", "kha", "khi", "kho",
    "kik", "kua",   "kaz", "kal", "khm", "kmb", "kan", "kor", "kok",   "kos", "kpe", "kau", "krc",
    "krl", "kro",   "kru", "kas", "kur", "kum", "kut", "kom", "cor",   "kir", "lat", "lad", "lah",
    "lam", "ltz",   "lez", "lug", "lim", "lin", "lao", "lol", "loz",   "lit", "lub", "lua", "lui",
    "lun", "luo",   "lus", "lav", "mad", "mag", "mai", "mak", "man",   "map", "mas", "mdf", "mdr",
    "men", "mlg",   "mga", "mah", "mri", "mic", "min", "mis", "mkd",   "mkh", "mal", "mon", "mnc",
    "mni", "mno",   "mol", "moh", "mos", "mar", "msa", "mlt", "mul",   "mun", "mus", "mwl", "mwr",
    "mya", "myn",   "myv", "nau", "nah", "nai", "nap", "nob", "nde",   "nds", "nep", "new", "ndo",
    "nia", "nic",   "niu", "nld", "nno", "nor", "nog", "non", "nqo",   "nbl", "nso", "nub", "nav",
    "nwc", "nya",   "nym", "nyn", "nyo", "nzi", "oci", "oji", "orm",   "ori", "oss", "osa", "ota",
    "oto", "pan",   "paa", "pag", "pal", "pam", "pap", "pau", "peo",   "phi", "phn", "pli", "pol",
    "pon", "pra",   "pro", "pus", "por", "que", "raj", "rap", "rar",   "roh", "run", "ron", "roa",
    "rom", "rus",   "rup", "kin", "san", "sad", "sah", "sai", "sal",   "sam", "sas", "sat", "srd",
    "scn", "sco",   "snd", "sme", "sel", "sem", "sag", "sga", "sgn",   "shn", "sin", "sid", "sio",
    "sit", "slk",   "slv", "sla", "smo", "sma", "smi", "smj", "smn",   "sms", "sna", "snk", "som",
    "sog", "son",   "sqi", "srp", "srn", "srr", "ssw", "ssa", "sot",   "sun", "suk", "sus", "sux",
    "swe", "swa",   "syc", "syr", "tam", "tai", "tel", "tem", "ter",   "tet", "tgk", "tha", "tir",
    "tig", "tiv",   "tuk", "tkl", "tgl", "tlh", "tli", "tmh", "tsn",   "ton", "tog", "tpi", "tur",
    "tso", "tsi",   "tat", "tum", "tup", "tut", "tvl", "twi", "tah",   "tyv", "udm", "uig", "uga",
    "ukr", "umb",   "und", "urd", "uzb", "vai", "ven", "vie", "vol",   "vot", "wln", "wak", "wal",
    "war", "was",   "wen", "wol", "xal", "xho", "yao", "yap", "yid",   "yor", "ypk", "zha", "zap",
    "zbl", "zen",   "zho", "znd", "zul", "zun", "zxx", "zza", nullptr, "ind", "heb", "yid", "jaw",
    "srp", nullptr,
};

// Codes are in upper case and the search compares bytes, so "de" is not found here while "DE" is.
// The 246 current codes take rows 0 to 245 and the first nullptr is row 246, which puts "FX" at
// 247 and "ZR" at 252. A code inserted in the current part moves the rows after it, so its
// 3-letter partner must go into kCountries3 at the same place.
constexpr const char *kCountries[] = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM",    "AN", "AO", "AQ", "AR", "AS", "AT", "AU",    "AW",
    "AX", "AZ", "BA", "BB", "BD", "BE", "BF",    "BG", "BH", "BI", "BJ", "BL", "BM", "BN",    "BO",
    "BR", "BS", "BT", "BV", "BW", "BY", "BZ",    "CA", "CC", "CD", "CF", "CG", "CH", "CI",    "CK",
    "CL", "CM", "CN", "CO", "CR", "CU", "CV",    "CX", "CY", "CZ", "DE", "DJ", "DK", "DM",    "DO",
    "DZ", "EC", "EE", "EG", "EH", "ER", "ES",    "ET", "FI", "FJ", "FK", "FM", "FO", "FR",    "GA",
    "GB", "GD", "GE", "GF", "GG", "GH", "GI",    "GL", "GM", "GN", "GP", "GQ", "GR", "GS",    "GT",
    "GU", "GW", "GY", "HK", "HM", "HN", "HR",    "HT", "HU", "ID", "IE", "IL", "IM", "IN",    "IO",
    "IQ", "IR", "IS", "IT", "JE", "JM", "JO",    "JP", "KE", "KG", "KH", "KI", "KM", "KN",    "KP",
    "KR", "KW", "KY", "KZ", "LA", "LB", "LC",    "LI", "LK", "LR", "LS", "LT", "LU", "LV",    "LY",
    "MA", "MC", "MD", "ME", "MF", "MG", "MH",    "MK", "ML", "MM", "MN", "MO", "MP", "MQ",    "MR",
    "MS", "MT", "MU", "MV", "MW", "MX", "MY",    "MZ", "NA", "NC", "NE", "NF", "NG", "NI",    "NL",
    "NO", "NP", "NR", "NU", "NZ", "OM", "PA",    "PE", "PF", "PG", "PH", "PK", "PL", "PM",    "PN",
    "PR", "PS", "PT", "PW", "PY", "QA", "RE",    "RO", "RS", "RU", "RW", "SA", "SB", "SC",    "SD",
    "SE", "SG", "SH", "SI", "SJ", "SK", "SL",    "SM", "SN", "SO", "SR", "ST", "SV", "SY",    "SZ",
    "TC", "TD", "TF", "TG", "TH", "TJ", "TK",    "TL", "TM", "TN", "TO", "TR", "TT", "TV",    "TW",
    "TZ", "UA", "UG", "UM", "US", "UY", "UZ",    "VA", "VC", "VE", "VG", "VI", "VN", "VU",    "WF",
    "WS", "YE", "YT", "ZA", "ZM", "ZW", nullptr, "FX", "CS", "RO", "TP", "YU", "ZR", nullptr,
};

// "RO" is listed twice: ROU among the current codes, ROM among the obsolete.
constexpr const char *kCountries3[] = {
    "AND", "ARE", "AFG", "ATG", "AIA", "ALB", "ARM",   "ANT", "AGO", "ATA", "ARG", "ASM", "AUT",
    "AUS", "ABW", "ALA", "AZE", "BIH", "BRB", "BGD",   "BEL", "BFA", "BGR", "BHR", "BDI", "BEN",
    "BLM", "BMU", "BRN", "BOL", "BRA", "BHS", "BTN",   "BVT", "BWA", "BLR", "BLZ", "CAN", "CCK",
    "COD", "CAF", "COG", "CHE", "CIV", "COK", "CHL",   "CMR", "CHN", "COL", "CRI", "CUB", "CPV",
    "CXR", "CYP", "CZE", "DEU", "DJI", "DNK", "DMA",   "DOM", "DZA", "ECU", "EST", "EGY", "ESH",
    "ERI", "ESP", "ETH", "FIN", "FJI", "FLK", "FSM",   "FRO", "FRA", "GAB", "GBR", "GRD", "GEO",
    "GUF", "GGY", "GHA", "GIB", "GRL", "GMB", "GIN",   "GLP", "GNQ", "GRC", "SGS", "GTM", "GUM",
    "GNB", "GUY", "HKG", "HMD", "HND", "HRV", "HTI",   "HUN", "IDN", "IRL", "ISR", "IMN", "IND",
    "IOT", "IRQ", "IRN", "ISL", "ITA", "JEY", "JAM",   "JOR", "JPN", "KEN", "KGZ", "KHM", "KIR",
    "COM", "KNA", "PRK", "KOR", "KWT", "CYM", "KAZ",   "LAO", "LBN", "LCA", "LIE", "LKA", "LBR",
    "LSO", "LTU", "LUX", "LVA", "LBY", "MAR", "MCO",   "MDA", "MNE", "MAF", "MDG", "MHL", "MKD",
    "MLI", "MMR", "MNG", "MAC", "MNP", "MTQ", "MRT",   "MSR", "MLT", "MUS", "MDV", "MWI", "MEX",
    "MYS", "MOZ", "NAM", "NCL", "NER", "NFK", "NGA",   "NIC", "NLD", "NOR", "NPL", "NRU", "NIU",
    "NZL", "OMN", "PAN", "PER", "PYF", "PNG", "PHL",   "PAK", "POL", "SPM", "PCN", "PRI", "PSE",
    "PRT", "PLW", "PRY", "QAT", "REU", "ROU", "SRB",   "RUS", "RWA", "SAU", "SLB", "SYC", "SDN",
    "SWE", "SGP", "SHN", "SVN", "SJM", "SVK", "SLE",   "SMR", "SEN", "SOM", "SUR", "STP", "SLV",
    "SYR", "SWZ", "TCA", "TCD", "ATF", "TGO", "THA",   "TJK", "TKL", "TLS", "TKM", "TUN", "TON",
    "TUR", "TTO", "TUV", "TWN", "TZA", "UKR", "UGA",   "UMI", "USA", "URY", "UZB", "VAT", "VCT",
    "VEN", "VGB", "VIR", "VNM", "VUT", "WLF", "WSM",   "YEM", "MYT", "ZAF", "ZMB", "ZWE", nullptr,
    "FXX", "SCG", "ROM", "TMP", "YUG", "ZAR", nullptr,
};

// The 7 stands for the 5 obsolete codes and the 2 nullptr rows: 489 + 5 + 2 = 496 rows. A new
// current code therefore means raising kLanguageCount, and a new obsolete code means raising the
// 7.
static_assert(sizeof(kLanguages) / sizeof(kLanguages[0]) == kLanguageCount + 7, "489 + 5 codes");
// Both lists are arrays of pointers, so equal sizes mean equal numbers of rows. The order of the
// rows and the place of the first nullptr are not checked: two swapped rows still compile, but a
// position from one list then yields the wrong code in the other.
static_assert(sizeof(kLanguages3) == sizeof(kLanguages), "parallel lists");
// Here 8 is 6 obsolete codes and 2 nullptr rows, 246 + 6 + 2 = 254. "RO" is counted in both parts.
static_assert(sizeof(kCountries) / sizeof(kCountries[0]) == kCountryCount + 8, "246 + 6 codes");
static_assert(sizeof(kCountries3) == sizeof(kCountries), "parallel lists");

// A row reads variant, keyword, value: the variant "PINYIN" stands for the keyword "collation"
// with the value "pinyin". The size is a named constant, not taken from the rows, for this map and
// the next one alike. Too many rows fail to compile, but too few leave empty rows at the end
// without an error, so change the constant together with the rows.
const VariantMapping kVariantMap[kVariantMapSize] = {
    {"EURO", "currency", "EUR"},
    {"PINYIN", "collation", "pinyin"},
    {"STROKE", "collation", "stroke"},
};

// Matched against the ID as normalized so far, whose language is already in
// lower case: the POSIX locale "C" is therefore listed as "c".
const CanonicalMapping kCanonicalMap[kCanonicalMapSize] = {
    {"", "en_US_POSIX", nullptr, nullptr},
    {"c", "en_US_POSIX", nullptr, nullptr},
    {"posix", "en_US_POSIX", nullptr, nullptr},
    {"art_LOJBAN", "jbo", nullptr, nullptr},
    {"az_AZ_CYRL", "az_Cyrl_AZ", nullptr, nullptr},
    {"az_AZ_LATN", "az_Latn_AZ", nullptr, nullptr},
    {"ca_ES_PREEURO", "ca_ES", "currency", "ESP"},
    {"cel_GAULISH", "cel__GAULISH", nullptr, nullptr},
    {"de_1901", "de__1901", nullptr, nullptr},
    {"de_1906", "de__1906", nullptr, nullptr},
    {"de__PHONEBOOK", "de", "collation", "phonebook"},
    {"de_AT_PREEURO", "de_AT", "currency", "ATS"},
    {"de_DE_PREEURO", "de_DE", "currency", "DEM"},
    {"de_LU_PREEURO", "de_LU", "currency", "LUF"},
    {"el_GR_PREEURO", "el_GR", "currency", "GRD"},
    {"en_BOONT", "en__BOONT", nullptr, nullptr},
    {"en_SCOUSE", "en__SCOUSE", nullptr, nullptr},
    {"en_BE_PREEURO", "en_BE", "currency", "BEF"},
    {"en_IE_PREEURO", "en_IE", "currency", "IEP"},
    {"es__TRADITIONAL", "es", "collation", "traditional"},
    {"es_ES_PREEURO", "es_ES", "currency", "ESP"},
    {"eu_ES_PREEURO", "eu_ES", "currency", "ESP"},
    {"fi_FI_PREEURO", "fi_FI", "currency", "FIM"},
    {"fr_BE_PREEURO", "fr_BE", "currency", "BEF"},
    {"fr_FR_PREEURO", "fr_FR", "currency", "FRF"},
    {"fr_LU_PREEURO", "fr_LU", "currency", "LUF"},
    {"ga_IE_PREEURO", "ga_IE", "currency", "IEP"},
    {"gl_ES_PREEURO", "gl_ES", "currency", "ESP"},
    {"hi__DIRECT", "hi", "collation", "direct"},
    {"it_IT_PREEURO", "it_IT", "currency", "ITL"},
    {"ja_JP_TRADITIONAL", "ja_JP", "calendar", "japanese"},
    {"nb_NO_NY", "nn_NO", nullptr, nullptr},
    {"nl_BE_PREEURO", "nl_BE", "currency", "BEF"},
    {"nl_NL_PREEURO", "nl_NL", "currency", "NLG"},
    {"pt_PT_PREEURO", "pt_PT", "currency", "PTE"},
    {"sl_ROZAJ", "sl__ROZAJ", nullptr, nullptr},
    {"sr_SP_CYRL", "sr_Cyrl_RS", nullptr, nullptr},
    {"sr_SP_LATN", "sr_Latn_RS", nullptr, nullptr},
    {"sr_YU_CYRILLIC", "sr_Cyrl_RS", nullptr, nullptr},
    {"th_TH_TRADITIONAL", "th_TH", "calendar", "buddhist"},
    {"uz_UZ_CYRILLIC", "uz_Cyrl_UZ", nullptr, nullptr},
    {"uz_UZ_CYRL", "uz_Cyrl_UZ", nullptr, nullptr},
    {"uz_UZ_LATN", "uz_Latn_UZ", nullptr, nullptr},
    {"zh_CHS", "zh_Hans", nullptr, nullptr},
    {"zh_CHT", "zh_Hant", nullptr, nullptr},
    {"zh_GAN", "zh__GAN", nullptr, nullptr},
    {"zh_GUOYU", "zh", nullptr, nullptr},
    {"zh_HAKKA", "zh__HAKKA", nullptr, nullptr},
    {"zh_MIN", "zh__MIN", nullptr, nullptr},
    {"zh_MIN_NAN", "zh__MINNAN", nullptr, nullptr},
    {"zh_WUU", "zh__WUU", nullptr, nullptr},
    {"zh_XIANG", "zh__XIANG", nullptr, nullptr},
    {"zh_YUE", "zh__YUE", nullptr, nullptr},
};

namespace {

// A code of at most 3 characters packed into one word with its NUL, so that
// the linear searches compare one word per row.
constexpr uint32_t pack(const char *code) {
    uint32_t word = 0;
    // The bound is tested before the character is read, so at most four bytes of the code are
    // touched. For a code of 3 letters the loop ends on the NUL at index 3, which leaves the top
    // byte zero.
    for (int i = 0; i < 4 && code[i] != 0; ++i) {
        // The first character goes into the lowest byte: "de" is 0x64, 0x65 and becomes 0x6564,
        // while "deu" becomes 0x756564. Codes of different length cannot give the same word,
        // because the shorter one has a zero byte where the longer one has a letter. The cast to
        // uint8_t keeps a negative char from spreading its sign bits over the other bytes.
        word |= (uint32_t)(uint8_t)code[i] << (8 * i);
    }
    return word;
}

// A function cannot return a plain array, so the words are wrapped in a struct that packList can
// hand back by value. N is the full row count of the source list, including both nullptr rows.
template <size_t N>
struct PackedList {
    uint32_t words[N];
};

// Taking the list by reference to an array lets the compiler deduce N, so a packed list has as
// many rows as its source without a size to maintain.
template <size_t N>
constexpr PackedList<N> packList(const char *const (&list)[N]) {
    // The braces zero the words first; before C++20 a constexpr function may not declare a
    // variable without initializing it.
    PackedList<N> packed{};
    for (size_t i = 0; i < N; ++i) {
        // A nullptr row has to be caught before pack, which would read through the pointer. It
        // becomes 0, a word that no code in the lists can produce, and it keeps its row, so
        // position i means the same in the packed list and in the strings.
        packed.words[i] = list[i] == nullptr ? 0 : pack(list[i]);
    }
    return packed;
}

// Computed by the compiler.
constexpr auto kLanguagesPacked = packList(kLanguages);
constexpr auto kLanguages3Packed = packList(kLanguages3);
constexpr auto kCountriesPacked = packList(kCountries);
constexpr auto kCountries3Packed = packList(kCountries3);

// The row of key in a list: current part first, then the obsolete part
// (the two end with a 0 word); -1 when absent or longer than 3 characters.
template <size_t N>
int32_t findPacked(const PackedList<N> &list, const char *key, int32_t length) {
    // The limit also protects the shifts below: a fifth character would be shifted by 32 bits,
    // which is undefined for a 32-bit word. A script such as "Latn" is turned away here, without a
    // scan.
    if (length <= 0 || length > 3) {
        return -1;
    }
    uint32_t word = 0;
    for (int32_t i = 0; i < length; ++i) {
        // The byte order must stay the same as in pack, or no row would match. The key is read by
        // length and needs no NUL, so the language of "de_AT" can be looked up in place with
        // length 2. Those characters must not be NUL: a word of 0 would match the row between the
        // two parts.
        word |= (uint32_t)(uint8_t)key[i] << (8 * i);
    }
    // The scan does not stop at the first 0 word, which is how obsolete codes are reached: "iw"
    // packs to 0x7769 and is found at row 491, beyond the separator at 489. Where a code is in
    // both parts, the current row comes first and wins.
    for (size_t i = 0; i < N; ++i) {
        if (list.words[i] == word) {
            return (int32_t)i;
        }
    }
    return -1;
}

}  // namespace

// The list mixes lengths: a language without a 2-letter code is listed under its 3-letter one. So
// "ace" is found at row 2, but "eng" gives -1, because its row holds "en". Letters must be in
// lower case.
int32_t findLanguage(const char *code, int32_t length) {
    return findPacked(kLanguagesPacked, code, length);
}

// Some codes stand in both parts, and the current row is returned. "heb" gives row 169, that of
// "he", though row 491 ("iw") has "heb" as well, so going from "iw" to 3 letters and back ends at
// "he". A 2-letter code such as "en" gives -1.
int32_t findLanguage3(const char *code, int32_t length) {
    return findPacked(kLanguages3Packed, code, length);
}

// "RO" gives row 187, whose partner is "ROU"; the second "RO", at row 249, is not reached from
// this side.
int32_t findCountry(const char *code, int32_t length) {
    return findPacked(kCountriesPacked, code, length);
}

// Unlike the 2-letter search, this one tells the two Romanian rows apart: "ROU" gives 187 and
// "ROM" gives 249, and both rows read "RO" in kCountries.
int32_t findCountry3(const char *code, int32_t length) {
    return findPacked(kCountries3Packed, code, length);
}

}  // namespace loctab
U_NAMESPACE_END

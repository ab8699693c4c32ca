/*
 * zyl: the Locale class.
 *
 * A Locale holds one normalized locale ID (see zyl/locale_id.h) with its
 * language, script, country and variant split out. Locales are values:
 * copying one copies its name. An ID that cannot be split into valid fields
 * (a language of 12 or more characters, a country of 4 or more) makes a
 * bogus locale, whose fields and name are all empty.
 *
 * The statics give the default locale (the same one uloc_getDefault names),
 * 18 ready-made common locales, the installed locales, and the ISO code
 * lists. Display names come from the locale data of the display locale.
 */
#ifndef ZYL_LOCALE_H
#define ZYL_LOCALE_H

#include "zyl/locale_id.h"
#include "zyl/object.h"
#include "zyl/string_enumeration.h"
#include "zyl/unicode_string.h"

#ifdef __cplusplus

U_NAMESPACE_BEGIN

class U_COMMON_API Locale : public UObject {
public:
    /* The default locale. */
    Locale();
    /* The locale language[_country[_variant]], then the keywords: after '@'
     * when they hold '=' (collation=phonebook), else as a POSIX-style
     * variant. Any part may be null; all of language, country and variant
     * null give the default locale. The ID is normalized (uloc_getName). */
    Locale(const char *language, const char *country = nullptr, const char *variant = nullptr,
           const char *keywordsAndValues = nullptr);
    Locale(const Locale &other);
    virtual ~Locale();

    Locale &operator=(const Locale &other);
    /* Equal full names. */
    UBool operator==(const Locale &other) const;
    UBool operator!=(const Locale &other) const { return !operator==(other); }
    virtual Locale *clone() const;

    /* The locale of a whole ID (null: the default), normalized or canonical. */
    static Locale U_EXPORT2 createFromName(const char *name);
    static Locale U_EXPORT2 createCanonical(const char *name);

    static const Locale &U_EXPORT2 getDefault();
    /* Sets the default locale for the whole process (uloc_setDefault). */
    static void U_EXPORT2 setDefault(const Locale &newLocale, UErrorCode &success);

    const char *getLanguage() const { return language; }
    const char *getScript() const { return script; }
    const char *getCountry() const { return country; }
    /* The variant, without charset or keywords. */
    const char *getVariant() const { return &baseName[variantBegin]; }
    /* The whole normalized ID, keywords included. */
    const char *getName() const { return fullName; }
    /* The ID without its keywords. */
    const char *getBaseName() const { return baseName; }
    const char *getISO3Language() const;
    const char *getISO3Country() const;
    uint32_t getLCID() const;

    /* The keyword names in sorted order, or null when there are none. */
    StringEnumeration *createKeywords(UErrorCode &status) const;
    int32_t getKeywordValue(const char *keywordName, char *buffer, int32_t bufferCapacity,
                            UErrorCode &status) const;

    /* Display names in the default locale or in displayLocale; each returns
     * its argument, empty on failure. */
    UnicodeString &getDisplayLanguage(UnicodeString &dispLang) const;
    UnicodeString &getDisplayLanguage(const Locale &displayLocale, UnicodeString &dispLang) const;
    UnicodeString &getDisplayScript(UnicodeString &dispScript) const;
    UnicodeString &getDisplayScript(const Locale &displayLocale, UnicodeString &dispScript) const;
    UnicodeString &getDisplayCountry(UnicodeString &dispCountry) const;
    UnicodeString &getDisplayCountry(const Locale &displayLocale, UnicodeString &dispCountry) const;
    UnicodeString &getDisplayVariant(UnicodeString &dispVar) const;
    UnicodeString &getDisplayVariant(const Locale &displayLocale, UnicodeString &dispVar) const;
    UnicodeString &getDisplayName(UnicodeString &name) const;
    UnicodeString &getDisplayName(const Locale &displayLocale, UnicodeString &name) const;

    /* The string hash of the full name. */
    int32_t hashCode() const;
    void setToBogus();
    UBool isBogus() const { return fIsBogus; }

    /* The installed locales (count in count), or null with count 0 when
     * there are none. The array belongs to the library until u_cleanup. */
    static const Locale *U_EXPORT2 getAvailableLocales(int32_t &count);
    static const char *const *U_EXPORT2 getISOCountries();
    static const char *const *U_EXPORT2 getISOLanguages();

    /* The common locales: en, fr, de, it, ja, ko, zh, zh_CN, zh_TW, fr_FR,
     * de_DE, it_IT, ja_JP, ko_KR, en_GB, en_US, en_CA, fr_CA. */
    static const Locale &U_EXPORT2 getEnglish();
    static const Locale &U_EXPORT2 getFrench();
    static const Locale &U_EXPORT2 getGerman();
    static const Locale &U_EXPORT2 getItalian();
    static const Locale &U_EXPORT2 getJapanese();
    static const Locale &U_EXPORT2 getKorean();
    static const Locale &U_EXPORT2 getChinese();
    static const Locale &U_EXPORT2 getSimplifiedChinese();
    static const Locale &U_EXPORT2 getTraditionalChinese();
    static const Locale &U_EXPORT2 getFrance();
    static const Locale &U_EXPORT2 getGermany();
    static const Locale &U_EXPORT2 getItaly();
    static const Locale &U_EXPORT2 getJapan();
    static const Locale &U_EXPORT2 getKorea();
    static const Locale &U_EXPORT2 getUK();
    static const Locale &U_EXPORT2 getUS();
    static const Locale &U_EXPORT2 getCanada();
    static const Locale &U_EXPORT2 getCanadaFrench();

    ZYL_DECLARE_CLASS_ID;

protected:
    /* Re-initializes from the canonical form of posixID. */
    void setFromPOSIXID(const char *posixID);

private:
    enum ELocaleType { eBOGUS };
    explicit Locale(ELocaleType);
    Locale &init(const char *localeID, UBool canonicalize);
    void releaseNames();

    char language[ULOC_LANG_CAPACITY];
    char script[ULOC_SCRIPT_CAPACITY];
    char country[ULOC_COUNTRY_CAPACITY];
    int32_t variantBegin;  // offset of the variant in baseName
    char *fullName;        // fullNameBuffer, or a heap block for long names
    char fullNameBuffer[ULOC_FULLNAME_CAPACITY];
    char *baseName;  // fullName when it has no keywords, else baseNameBuffer or a heap block
    char baseNameBuffer[ULOC_FULLNAME_CAPACITY];
    UBool fIsBogus;

    friend class LocaleRegistry;
};

U_NAMESPACE_END

#endif /* __cplusplus */

#endif /* ZYL_LOCALE_H */

// Short passages of our own in many languages and scripts (UTF-8), for the
// tests that need real text rather than code point ranges.
#ifndef ZYL_TESTS_SUPPORT_SAMPLE_TEXTS_H
#define ZYL_TESTS_SUPPORT_SAMPLE_TEXTS_H

namespace zyltest {

// Constant table pairing a label with a UTF-8 passage, which tests walk as plain C strings; it
// holds no code and no mutable state, and being const at namespace scope it gives each source file
// that includes it its own copy.
struct SamplePassage {
    // A label rather than a locale ID; the last entry's "Mixed" names no language.
    const char *language;
    // NUL-terminated with no stored length, so a passage must not contain a zero byte; strlen
    // gives bytes, not characters.
    const char *utf8;
};

// There is no end marker, so loop by the array's size. The non-ASCII text needs a compiler that
// reads and stores literals as UTF-8. "Mixed" goes beyond the BMP: 𝄞 (U+1D11E) takes four bytes
// here and the surrogate pair D834 DD1E in UTF-16.
const SamplePassage kSamplePassages[] = {
    {"English", "The ferry leaves at 7:45 (weather permitting); tickets cost $12 + tax. "
                "Questions? Ask at the desk ~ or call 555-0199 \\ ext. 3!\n"},
    {"French", "Le café de la gare ouvre à l'aube : on y sert des croissants, du thé "
               "et des œufs brouillés. « Où est la clé ? » demande l'étudiant.\n"},
    {"German", "Über den Dächern läuten die Glocken; Frau Müller grüßt die Bäckerin "
               "und kauft zwölf Brötchen für das Frühstück.\n"},
    {"Greek", "Το πρωί η θάλασσα ήταν ήρεμη και τα καΐκια έβγαιναν για ψάρεμα. "
              "Η γιαγιά έφτιαχνε καφέ στην αυλή.\n"},
    {"Russian", "Утро в маленьком городе начинается с запаха свежего хлеба; "
                "дворник подметает улицу, а дети спешат в школу.\n"},
    {"Hebrew", "בבוקר הלכנו לשוק וקנינו פירות, ירקות ולחם טרי. אחר כך שתינו קפה בבית הקפה הקטן.\n"},
    {"Arabic", "ذهبنا في الصباح إلى السوق واشترينا الخبز والفواكه، ثم شربنا القهوة مع الأصدقاء.\n"},
    {"Hindi", "सुबह हम बाज़ार गए और ताज़ी सब्ज़ियाँ खरीदीं। फिर हमने चाय पी और अख़बार पढ़ा।\n"},
    {"Thai", "เมื่อเช้านี้ฝนตกหนัก เราจึงนั่งรถเมล์ไปทำงานและดื่มกาแฟร้อนที่สำนักงาน\n"},
    {"Japanese", "今日は朝から雨が降っていたので、駅までバスに乗りました。"
                 "カタカナのテスト：コンピュータ、ネットワーク。ｶﾀｶﾅも少し。\n"},
    {"Chinese", "清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，孩子们在草地上放风筝。\n"},
    {"Korean",
     "아침 일찍 시장에 가면 상인들이 물건을 정리하느라 바쁩니다. 할머니는 국수를 팝니다.\n"},
    {"Mixed", "Math ∑ x² ≤ ∞, arrows ← → ↑, box ┌─┐, music 𝄞 𝅘𝅥𝅮, "
              "emoji 😀🎉, CJK Ext B 𠀀𪚥, Gothic 𐌰𐌱, fullwidth ＡＢＣ, BOM\xEF\xBB\xBF.\n"},
};

}  // namespace zyltest

#endif  // ZYL_TESTS_SUPPORT_SAMPLE_TEXTS_H

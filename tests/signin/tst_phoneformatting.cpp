/*
 * Tests the text helpers used for phone and code entry: mask formatting, normalisation of pasted
 * input, extraction of the stored digits, display formatting and parsing of the confirmation code.
 * formatByMask receives both the old and the new field text, so it can tell typing from deletion.
 * phoneFieldInput is applied first to a raw edit, and its output is what the mask then receives;
 * phoneFieldInput checks that chain. phoneDigits reduces field text to the ten stored digits, and
 * formatPhoneDisplay turns those digits back into the "+7(…)" display form. No widgets are
 * involved, so the GUI-less test main is used.
 */
#include "PhoneFormatting.h"

#include <QTest>

class TestPhoneFormatting : public QObject {
    Q_OBJECT
private slots:
    void formatByMask_data();
    void formatByMask();
    void typingTheWholeNumberDigitByDigit();
    void phoneFieldInput_data();
    void phoneFieldInput();
    void phoneDigitsAndDisplay_data();
    void phoneDigitsAndDisplay();
    void confirmationCode_data();
    void confirmationCode();
};

// Mask letters, as the rows show: N and n are digit places, X takes any character and upper-cases
// it, x keeps it as typed, C takes only letters and upper-cases them, and c keeps letters as
// typed. Every other mask character is a literal.
void TestPhoneFormatting::formatByMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("shown");

    const QString phone = phoneMask;
    // Literals in front of a place are written as soon as a character arrives to fill it. "9"
    // therefore becomes "(9".
    QTest::newRow("first digit") << phone << "" << "9" << "(9";
    // The ") " between groups appears only when the fourth digit arrives, not when the third group
    // fills.
    QTest::newRow("fourth digit opens the next group") << phone << "(916" << "(9161" << "(916) 1";
    QTest::newRow("complete") << phone << "(916) 123 45 6" << "(916) 123 45 67" << "(916) 123 45 67";
    QTest::newRow("digits beyond the tenth dropped") << phone << "(916) 123 45 67" << "(916) 123 45 678"
                                                      << "(916) 123 45 67";
    QTest::newRow("pasted longer number cut to the mask") << phone << "" << "9161234567890" << "(916) 123 45 67";
    // The new text is the old one minus ")". Removing a literal also removes the digit in front of
    // it, so the digits 9161 become 911 and the result is "(911".
    QTest::newRow("deleting the closing bracket takes the digit before it") << phone << "(916) 1" << "(916 1"
                                                                             << "(911";
    QTest::newRow("deleting the blank takes the digit before it") << phone << "(916) 123 4" << "(916) 1234"
                                                                   << "(916) 124";
    QTest::newRow("deleting the last digit") << phone << "(916) 1" << "(916) " << "(916";
    // Here the new text is a prefix of the old. Only the trailing literals go, and the digits
    // stay, giving "(916".
    QTest::newRow("deleting a trailing blank: the text is a prefix, nothing more goes") << phone << "(916) "
                                                                                        << "(916)" << "(916";
    // Deleting the last digit leaves an empty field, not the lone "(" that letters-only input
    // produces below.
    QTest::newRow("deleting the only digit") << phone << "(9" << "(" << "";
    QTest::newRow("a letter after (916 writes the literals only") << phone << "(916" << "(916a" << "(916) ";
    QTest::newRow("letters alone show nothing but the opening bracket") << phone << "" << "abc" << "(";
    // Characters that fit no place still use it up, so a pasted "+7 ..." comes out shifted.
    QTest::newRow("pasted formatted number") << phone << "" << "+7 (916) 123-45-67" << "(79) 161 23 4";

    QTest::newRow("X upper-cases anything") << "XX-XX" << "" << "a1b2" << "A1-B2";
    QTest::newRow("x keeps it as typed") << "xx-xx" << "" << "a1B2" << "a1-B2";
    QTest::newRow("C takes letters upper-cased") << "CC-CC" << "" << "ab1c" << "AB-C";
    // C also takes non-ASCII letters and upper-cases them: "ı" becomes "I".
    QTest::newRow("C takes the listed Turkish letters") << "CCC" << "" << "ğış" << "ĞIŞ";
    QTest::newRow("c keeps letters as typed") << "cc-cc" << "" << "aBçD" << "aB-çD";
    QTest::newRow("c drops digits") << "cc" << "" << "1a" << "a";
    // A character that does not fit a place uses that place up. The "a" takes the third place, so
    // "4" lands in the fourth, giving "12/4".
    QTest::newRow("n is a digit place too") << "nn/nn" << "" << "12a4" << "12/4";
    QTest::newRow("trailing literal closes a complete entry") << "[NN]" << "" << "12" << "[12]";
    // The closing "]" is written only after the last place is filled.
    QTest::newRow("trailing literal waits for the last place") << "[NN]" << "" << "1" << "[1";
    // Empty new text gives an empty result, whatever the old text held.
    QTest::newRow("empty input") << phone << "(9" << "" << "";
}

void TestPhoneFormatting::formatByMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, shown);
    QCOMPARE(::formatByMask(mask, oldText, newText), shown);
}

// Each step feeds the previous result back as the old text, as a real field would. The digits fall
// into groups of 3, 3, 2 and 2.
void TestPhoneFormatting::typingTheWholeNumberDigitByDigit()
{
    const QStringList expected = {"(9", "(91", "(916", "(916) 1", "(916) 12", "(916) 123", "(916) 123 4",
                                  "(916) 123 45", "(916) 123 45 6", "(916) 123 45 67"};
    QString field;
    const QString digits = QStringLiteral("9161234567");
    for (int i = 0; i < digits.size(); ++i) {
        field = ::formatByMask(phoneMask, field, field + digits.at(i));
        QCOMPARE(field, expected.at(i));
    }
    // One more digit changes nothing: the field never holds more than 15 characters.
    QCOMPARE(::formatByMask(phoneMask, field, field + QLatin1Char('8')), field);
    // Fifteen characters are the ten digits plus the five literals "(", ")" and three blanks.
    QCOMPARE(field.size(), 15);
}

void TestPhoneFormatting::phoneFieldInput_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("input"); // what the mask gets
    QTest::addColumn<QString>("shown");
    // In these rows a single added or removed character passes through unchanged, and the mask
    // handles it.
    QTest::newRow("typing is left alone") << "(916" << "(916+" << "(916+" << "(916) ";
    QTest::newRow("a deletion is left alone") << "(916) 1" << "(916 1" << "(916 1" << "(911";
    // In pasted input every non-digit is dropped, and a leading 7 or 8 goes when eleven digits
    // remain.
    QTest::newRow("paste with +7, brackets and dashes") << "" << "+7 (916) 123-45-67" << "9161234567"
                                                        << "(916) 123 45 67";
    QTest::newRow("paste with 8 and blanks") << "" << "8 916 123 45 67" << "9161234567" << "(916) 123 45 67";
    QTest::newRow("paste of eleven digits with 7") << "" << "79161234567" << "9161234567" << "(916) 123 45 67";
    // After a "+7" prefix the 7 goes even though only four digits were pasted.
    QTest::newRow("paste of part of a number with +7") << "" << " +7 916" << "916" << "(916";
    // Ten digits starting with 8 keep the 8, because only an eleven-digit number loses its first
    // digit.
    QTest::newRow("ten digits starting with 8 are national") << "" << "800 555-35-35" << "8005553535"
                                                             << "(800) 555 35 35";
    // Eleven digits that do not start with 7 or 8 are passed on whole. The mask then cuts the last
    // digit.
    QTest::newRow("eleven digits without a prefix are kept") << "" << "91612345678" << "91612345678"
                                                             << "(916) 123 45 67";
    // The "(" already in the field is stripped too, so the mask gets only digits, "91612".
    QTest::newRow("paste after typed digits") << "(9" << "(916-12" << "91612" << "(916) 12";
    QTest::newRow("paste over the whole field") << "(916) 123 45 67" << "+7 903 555 12 34" << "9035551234"
                                               << "(903) 555 12 34";
}

void TestPhoneFormatting::phoneFieldInput()
{
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QCOMPARE(::phoneFieldInput(oldText, newText), input);
    // The mask gets phoneFieldInput's output together with the unchanged old text, which is the
    // same order the field uses.
    QCOMPARE(::formatByMask(phoneMask, oldText, input), shown);
}

void TestPhoneFormatting::phoneDigitsAndDisplay_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // phoneDigits keeps only the ten national digits. The display form puts "+7" straight before
    // the bracket, with no blank.
    QTest::newRow("complete field") << "(916) 123 45 67" << "9161234567" << "+7(916) 123 45 67";
    QTest::newRow("with country prefix and dashes") << "+7(916)123-45-67" << "9161234567" << "+7(916) 123 45 67";
}

void TestPhoneFormatting::phoneDigitsAndDisplay()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(phoneDigits(field), stored);
    QCOMPARE(formatPhoneDisplay(stored), shown);
}

// The code must be a whole qint64 written in ASCII digits with at most one leading sign. Leading
// zeros are allowed, and any whitespace, including line breaks, makes it fail.
void TestPhoneFormatting::confirmationCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "123456" << true << qint64(123456);
    QTest::newRow("leading zeros dropped") << "000123" << true << qint64(123);
    QTest::newRow("zeros only") << "0000" << true << qint64(0);
    // The largest qint64 is accepted, and the value one above it in the next row is refused.
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("19 digits beyond 64 bits") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("20 digits") << "12345678901234567890" << false << qint64(0);
    // The value would fit in 64 bits, yet the 20-character text is refused, so the length is
    // checked and not just the value.
    QTest::newRow("20 digits with a leading zero") << "01234567890123456789" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "12a4" << false << qint64(0);
    QTest::newRow("blank around") << " 1234" << false << qint64(0);
    // A plus sign followed by a leading zero is accepted and gives 1522222.
    QTest::newRow("plus sign and a leading zero") << "+01522222" << true << qint64(1522222);
    QTest::newRow("trailing line break") << "+01522222\n" << false << qint64(0);
    QTest::newRow("leading line break") << "\n1522222" << false << qint64(0);
    QTest::newRow("line break inside") << "15\n22" << false << qint64(0);
    QTest::newRow("trailing carriage return") << "1522222\r" << false << qint64(0);
    QTest::newRow("signed") << "-5" << true << qint64(-5);
    QTest::newRow("sign alone") << "+" << false << qint64(0);
    QTest::newRow("two signs") << "+-5" << false << qint64(0);
    // Arabic-Indic digits are refused, so only ASCII digits count.
    QTest::newRow("digits of another script") << QString::fromUtf8("١٢٣٤") << false << qint64(0);
}

void TestPhoneFormatting::confirmationCode()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(qint64, value);
    const auto parsed = parseConfirmationCode(text);
    QCOMPARE(parsed.has_value(), parses);
    // The value is compared only when parsing succeeds. In the failing rows the 0 is never read.
    if (parses)
        QCOMPARE(*parsed, value);
}

QTEST_GUILESS_MAIN(TestPhoneFormatting)
#include "tst_phoneformatting.moc"

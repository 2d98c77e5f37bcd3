// The inputs of the signal before the driver read from their text forms:
// the values each form gives and the text it is written back as, and the
// refusal of every bad form, naming the option and the bound.
#include "design/chain_inputs.h"

#include <gtest/gtest.h>

#include <functional>

#include "design/chain_rules.h"

namespace tvk {
namespace {

// Every reader as one: the option's refusal or the text written back.
using Reader = std::function<std::string(std::string_view)>;
// T is deduced from the function pointer, so readers with different result types all come out as
// the one Reader type a table row can refer to. TextOf(*v) must accept whichever T the reader
// gives.
template <typename T>
Reader Through(Result<T, Refusal> (*read)(std::string_view)) {
    // The pointer is captured by value because the lambda outlives this call; a reference to the
    // parameter would dangle.
    return [read](std::string_view text) {
        const Result<T, Refusal> v = read(text);
        // The value is dereferenced only on success and why() is asked only on refusal. Since both
        // outcomes become one string, a row that meets the wrong outcome fails with the refusal's
        // own message in the output.
        return v ? TextOf(*v) : "refused " + v.why().Message();
    };
}
// These live at namespace scope because the table rows below hold references to them and the last
// test holds their addresses.
const Reader kHighPass = Through(ReadHighPass);
const Reader kLinkwitz = Through(ReadLinkwitz);
const Reader kEqualiser = Through(ReadEqualiser);
const Reader kRoom = Through(ReadRoom);
const Reader kVolts = Through(ReadVolts);

// A row refers to its reader and does not copy it, so the reader has to outlive the table.
struct Form {
    const Reader& read;
    const char* text;
    const char* answer;  // the text written back, or "refused " and the message
};

// The text written back is a normal form, not an echo: "Butterworth" loses its capital, "20.50"
// becomes 20.5, "4.0" becomes 4, "1e1" becomes 10, "+6" loses its sign and ".5" gains a leading 0.
// The rows with 24 and -24 show that both gain bounds are themselves taken.
TEST(ChainInputs, FormsReadAndWrittenBack) {
    const Form table[] = {
        {kHighPass, "butterworth:2:20", "butterworth:2:20"},
        {kHighPass, "bessel:3:25", "bessel:3:25"},
        {kHighPass, "linkwitz-riley:4:18", "linkwitz-riley:4:18"},
        {kHighPass, "Butterworth:1:20.50", "butterworth:1:20.5"},
        {kHighPass, "bessel:4.0:1e1", "bessel:4:10"},
        {kLinkwitz, "45:0.9:25:0.707", "45:0.9:25:0.707"},
        {kEqualiser, "60:2:-3", "60:2:-3"},
        {kEqualiser, "50:10:+6", "50:10:6"},
        {kEqualiser, "50:0.5:24", "50:0.5:24"},
        {kEqualiser, "50:0.5:-24", "50:0.5:-24"},
        {kEqualiser, "50:.5:0", "50:0.5:0"},
        {kRoom, "30:10", "30:10"},
        {kRoom, "30:24", "30:24"},
        {kVolts, "20", "20"},
        {kVolts, "2.83", "2.83"},
    };
    for (const Form& f : table) EXPECT_EQ(f.read(f.text), f.answer) << f.text;
}

// A reader and a writer that swapped the same two parts would still pass the round trip above, so
// the fields are checked here by name, with values that differ within each form.
TEST(ChainInputs, TheValuesRead) {
    const Result<HighPassFilter, Refusal> hp = ReadHighPass("linkwitz-riley:4:18");
    // ASSERT rather than EXPECT, because the lines after it dereference the result, which holds no
    // value after a refusal.
    ASSERT_TRUE(hp.ok());
    EXPECT_EQ(hp->family, HighPassFamily::LinkwitzRiley);
    EXPECT_EQ(hp->order, 4);
    EXPECT_EQ(hp->corner_hz, 18);
    const Result<LinkwitzTransform, Refusal> lt = ReadLinkwitz("45:0.9:25:0.707");
    ASSERT_TRUE(lt.ok());
    EXPECT_EQ(lt->F0, 45);
    // Exact equality with the double literal holds only if the part is read and kept in double
    // precision: 0.9 rounded to float is a different number.
    EXPECT_EQ(lt->Q0, 0.9);
    EXPECT_EQ(lt->FP, 25);
    EXPECT_EQ(lt->QP, 0.707);
    const Result<ParametricEq, Refusal> eq = ReadEqualiser("60:2:-3");
    ASSERT_TRUE(eq.ok());
    EXPECT_EQ(eq->HZ, 60);
    EXPECT_EQ(eq->Q, 2);
    EXPECT_EQ(eq->DB, -3);
    // These last two results are dereferenced without a check first, so both texts must stay ones
    // that their readers accept.
    EXPECT_EQ(ReadRoom("30:10")->DB, 10);
    EXPECT_EQ(ReadVolts("28.3")->volts, 28.3);
}

// A text written back reads back to the same number to the last bit.
TEST(ChainInputs, NumbersWrittenReadBackExactly) {
    // The values are chosen to need many digits: 19.999999999999996 is the double just below 20
    // and would come back as 20 if written with too few. 1e-7 and 123456789.125 try a small and a
    // large magnitude.
    for (double v : {0.1, 1.0 / 3, 0.707, 19.999999999999996, 1e-7, 123456789.125}) {
        // The value goes into HZ and Q, which need only be above 0. DB stays 0 because its range
        // ends at 24 dB, and 123456789.125 there would be refused for its size.
        const ParametricEq eq{v, v, 0};
        const Result<ParametricEq, Refusal> back = ReadEqualiser(TextOf(eq));
        ASSERT_TRUE(back.ok()) << TextOf(eq);
        EXPECT_EQ(back->HZ, v);
        EXPECT_EQ(back->Q, v);
    }
}

// A number out of range is quoted back as "(5 given)", while a part that is no number is not
// quoted. "nan", "inf" and the overflowing "1e999" count as no number, not as out of range. A part
// left out gets the expected form, but a part present and empty, as in "60:2:", gets the number
// message. Order 3 lies within 1 to 4 and is still refused for linkwitz-riley.
TEST(ChainInputs, BadFormsEachGetTheirMessage) {
    const Form table[] = {
        {kHighPass, "butterworth:0:20",
         "refused --highpass: the order ORDER must be a whole number from 1 to 4 (0 given)"},
        {kHighPass, "butterworth:5:20",
         "refused --highpass: the order ORDER must be a whole number from 1 to 4 (5 given)"},
        {kHighPass, "bessel:2.5:20",
         "refused --highpass: the order ORDER must be a whole number from 1 to 4 (2.5 given)"},
        {kHighPass, "butterworth:2:0", "refused --highpass: the corner frequency HZ must be above 0 Hz (0 given)"},
        {kHighPass, "butterworth:2:-20", "refused --highpass: the corner frequency HZ must be above 0 Hz (-20 given)"},
        {kHighPass, "chebyshev:2:20",
         "refused --highpass: unknown filter type \"chebyshev\": the types are butterworth, bessel or linkwitz-riley"},
        {kHighPass, ":2:20",
         "refused --highpass: unknown filter type \"\": the types are butterworth, bessel or linkwitz-riley"},
        {kHighPass, "linkwitz-riley:3:20",
         "refused --highpass: a linkwitz-riley high-pass is of order 2 or 4 (3 given)"},
        {kHighPass, "butterworth:2", "refused --highpass: expected TYPE:ORDER:HZ, as --highpass butterworth:2:20"},
        {kHighPass, "butterworth:2:20:1", "refused --highpass: expected TYPE:ORDER:HZ, as --highpass butterworth:2:20"},
        {kHighPass, "butterworth:two:20", "refused --highpass: the order ORDER must be a number"},
        {kLinkwitz, "45:0.9:25:0", "refused --linkwitz: the quality factor QP must be above 0 (0 given)"},
        {kLinkwitz, "45:-0.9:25:0.7", "refused --linkwitz: the quality factor Q0 must be above 0 (-0.9 given)"},
        {kLinkwitz, "0:0.9:25:0.7", "refused --linkwitz: the resonance F0 must be above 0 Hz (0 given)"},
        {kLinkwitz, "45:0.9:25", "refused --linkwitz: expected F0:Q0:FP:QP, as --linkwitz 45:0.9:25:0.707"},
        {kEqualiser, "60:0:-3", "refused --peq: the quality factor Q must be above 0 (0 given)"},
        {kEqualiser, "60:2:24.5", "refused --peq: the gain DB must be from -24 to 24 dB (24.5 given)"},
        {kEqualiser, "60:2:-30", "refused --peq: the gain DB must be from -24 to 24 dB (-30 given)"},
        {kEqualiser, "60:2:3dB", "refused --peq: the gain DB must be a number"},
        {kEqualiser, "60:2:", "refused --peq: the gain DB must be a number"},
        {kEqualiser, "60:2:+-3", "refused --peq: the gain DB must be a number"},
        {kEqualiser, "60:2:nan", "refused --peq: the gain DB must be a number"},
        {kEqualiser, "60:2:1e999", "refused --peq: the gain DB must be a number"},
        {kEqualiser, "inf:2:3", "refused --peq: the centre frequency HZ must be a number"},
        {kRoom, "30:0", "refused --room: the room's largest gain DB must be above 0 and at most 24 dB (0 given)"},
        {kRoom, "30:25", "refused --room: the room's largest gain DB must be above 0 and at most 24 dB (25 given)"},
        {kRoom, "0:10",
         "refused --room: the frequency below which the room's gain rises HZ must be above 0 Hz (0 given)"},
        {kVolts, "0", "refused --volts: the amplifier's voltage V must be above 0 V (0 given)"},
        {kVolts, "20V", "refused --volts: the amplifier's voltage V must be a number"},
        {kVolts, "", "refused --volts: the amplifier's voltage V must be a number"},
    };
    for (const Form& f : table) EXPECT_EQ(f.read(f.text), f.answer) << f.text;
}

// A type name is repeated back only when it is short and printable.
TEST(ChainInputs, AnUnknownTypeIsQuotedOnlyWhenPrintable) {
    // Unlike the "chebyshev" message above, this one has no quoted name; the rest of the wording
    // is the same.
    const std::string hidden =
        "refused --highpass: unknown filter type: the types are butterworth, bessel or linkwitz-riley";
    // The name holds an escape character, which starts a terminal control sequence; quoted back,
    // it would act on the terminal that shows the message.
    EXPECT_EQ(kHighPass("a\x1b[2Jb:2:20"), hidden);
    // Every character here is printable, so the length of 41 alone keeps the name out.
    EXPECT_EQ(kHighPass(std::string(41, 'x') + ":2:20"), hidden);
}

// Every form's example is one the form takes.
TEST(ChainRules, EachFormTakesItsOwnExample) {
    // The readers are held by address, so the copy of the pair made in the loop does not copy a
    // std::function.
    const std::pair<ChainInput, const Reader*> readers[] = {
        {ChainInput::HighPass, &kHighPass}, {ChainInput::Linkwitz, &kLinkwitz}, {ChainInput::Equaliser, &kEqualiser},
        {ChainInput::Room, &kRoom},         {ChainInput::Volts, &kVolts},
    };
    for (auto [input, read] : readers) {
        const ChainForm& form = FormOf(input);
        EXPECT_EQ(form.input, input);
        // The example must already be in the written-back form, not merely be accepted: one ending
        // in "+3" would read well and still fail here.
        EXPECT_EQ((*read)(form.example), form.example);
        // Addresses are compared, so finding a form by option or by key must lead to the very
        // entry FormOf refers to, not to an equal copy.
        EXPECT_EQ(FindForm(form.option), &form);
        EXPECT_EQ(FindForm(form.key), &form);
    }
    // An option that belongs to no chain form gives a null pointer, which callers have to test
    // before use.
    EXPECT_EQ(FindForm("--pmax"), nullptr);
}

}  // namespace
}  // namespace tvk

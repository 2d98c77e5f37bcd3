/*
 * Gathers a box's build and its signal chain from option texts, then applies them to driver data
 * and to the acoustic model. Texts collected by PutBuildChainOption go through ReadBuildChain,
 * whose result can be listed as options again. The array is reduced to ratios over one driver, by
 * which the driver's elements, inductance and impedance are scaled. Filters enter either as
 * sections on a system's input, through ApplyChain, or as factors on a finished response, through
 * ThroughChain; doing both to one system would count them twice.
 */
#include "design/build_chain.h"

#include <cmath>
#include <numbers>

#include "domain/data_sheet_derivation.h"
#include "domain/driver_array.h"

namespace tvk {

namespace {

// The array's elements over one driver's: each a ratio.
DriverElements Ratios(const DriverArray& array) {
    // Combining a driver whose elements are all 1 leaves the bare ratios; two in parallel give RE
    // 0.5, BL 1, SD 2 and MMS 2. An array that cannot be combined falls back to ratios of 1, so it
    // counts as one driver.
    const DriverElements unit{1, 1, 1, 1, 1, 1, 1};
    const Result<DriverElements> combined = CombinedDriver(unit, array);
    return combined ? *combined : unit;
}

// The pressure in the pass band at the same voltage, as SD BL / (RE MMS).
double LevelRatio(const DriverElements& k) { return k.SD * k.BL / (k.RE * k.MMS); }

// The texts of the build, each by its form.
struct BuildText {
    BoxInput input;
    std::string BoxInputTexts::*text;
};
// The isobaric flag has no row, being a bool and not a string; PutBuildChainOption and
// GivenOptions each handle it apart.
constexpr BuildText kBuildTexts[] = {
    {BoxInput::Drivers, &BoxInputTexts::drivers}, {BoxInput::Wiring, &BoxInputTexts::wiring},
    {BoxInput::Ports, &BoxInputTexts::ports},     {BoxInput::Slot, &BoxInputTexts::slot},
    {BoxInput::End, &BoxInputTexts::end},
};

// -d arg / d w of the filters at s = j w: the sum of each section's
// Re(D'/D) - Re(N'/N).
double FiltersDelayS(const std::vector<AnalogSection>& sections, double w) {
    // With H = N/D, the derivative of ln H along s = j w is j (N'/N - D'/D), whose imaginary part
    // is the slope of the phase. Working from the polynomials avoids differencing a phase that
    // wraps. For D = 1 + 0.01 s and a constant N, the delay at w = 0 is 0.01 s.
    const std::complex<double> s{0, w};
    double delay = 0;
    for (const AnalogSection& q : sections) {
        const std::complex<double> n = q.b0 + s * (q.b1 + s * q.b2), dn = q.b1 + 2.0 * s * q.b2;
        const std::complex<double> d = q.a0 + s * (q.a1 + s * q.a2), dd = q.a1 + 2.0 * s * q.a2;
        delay += (dd / d).real() - (dn / n).real();
    }
    return delay;
}

}  // namespace

// A repeated chain option is kept as a further entry, while a repeated build option overwrites the
// earlier text.
bool PutBuildChainOption(BuildChainTexts& texts, std::string_view name, const std::string& text) {
    if (IsChainOption(name)) {
        texts.chain.emplace_back(std::string(name), text);
        return true;
    }
    const BoxInputForm* form = FindBoxInput(name);
    if (!form) return false;
    if (form->input == BoxInput::Isobaric) {
        texts.build.isobaric = text != "false";
        return true;
    }
    for (const BuildText& b : kBuildTexts)
        if (b.input == form->input) texts.build.*b.text = text;
    return true;
}

bool BuildChain::plain() const { return !given && chain.empty(); }

Result<BuildChain, Refusal> ReadBuildChain(const BuildChainTexts& texts) {
    BuildChain bc;
    Result<BoxBuild, Refusal> build = ReadBoxBuild(texts.build);
    if (!build) return build.why();
    bc.build = *build;
    // The chain is passed empty here so that only the build's own options count.
    bc.given = !GivenOptions({texts.build, {}}).empty();
    for (const auto& [name, text] : texts.chain)
        if (Result<void, Refusal> added = AddChainOption(bc.chain, name, text); !added) return added.why();
    return bc;
}

// Lists the values read, so build options at their defaults drop out; GivenOptions lists the texts
// and keeps them.
std::vector<ChainOption> BuildChainOptions(const BuildChain& bc) {
    std::vector<ChainOption> options = BoxBuildOptions(bc.build);
    for (ChainOption& o : ChainOptions(bc.chain)) options.push_back(std::move(o));
    return options;
}

std::vector<ChainOption> GivenOptions(const BuildChainTexts& texts) {
    std::vector<ChainOption> options;
    for (const BoxInputForm& form : BoxInputForms()) {
        if (form.input == BoxInput::Isobaric) {
            if (texts.build.isobaric) options.emplace_back(std::string(form.key), "true");
            continue;
        }
        for (const BuildText& b : kBuildTexts)
            if (b.input == form.input && !(texts.build.*b.text).empty())
                options.emplace_back(std::string(form.key), texts.build.*b.text);
    }
    options.insert(options.end(), texts.chain.begin(), texts.chain.end());
    return options;
}

int DriversIn(const DriverArray& array) { return array.count * (array.isobaric ? 2 : 1); }

Driver EquivalentDriver(const Driver& one, const DriverArray& array) {
    const DriverElements k = Ratios(array);
    Driver d = one;
    d.RE = one.RE * float(k.RE);
    d.BL = one.BL * float(k.BL);
    d.MS = one.MS * float(k.MMS);
    d.MSKG = one.MSKG * float(k.MMS);
    d.CMS = one.CMS * float(k.CMS);
    d.SD = one.SD * float(k.SD);
    d.DE = one.DE * std::sqrt(float(k.SD));
    // VAS goes with SD squared times compliance: two in parallel give 2 * 2 * 0.5 = 2 times, an
    // isobaric pair 1 * 1 * 0.5 = half.
    d.VAS = one.VAS * float(k.SD * k.SD * k.CMS);
    // Two in parallel give 2 * 1 / (0.5 * 2) = 2, or +6.02 dB; two in series give 2 * 2 / (2 * 2)
    // = 1, or no change.
    const double gain = LevelRatio(k);
    d.P283 = one.P283 * float(gain);
    d.SPL = one.SPL + float(20 * std::log10(gain));
    return d;
}

RatedValues ArrayRated(const RatedValues& one, const DriverArray& array) {
    RatedValues r = one;
    if (r.LE) *r.LE *= Ratios(array).LE;
    // Power counts cones and not units: two isobaric pairs of 50 W drivers make 4 * 50 = 200 W.
    if (r.PE) *r.PE *= DriversIn(array);
    return r;
}

// The nominal value is found for one driver first and then scaled by the wiring, so 8 ohms becomes
// 4 for two in parallel.
double ArrayNominalImpedance(float one_RE, const DriverArray& array) {
    return double(NominalImpedanceOf(one_RE)) * Ratios(array).RE;
}

void ApplyChain(AcousticSystem& s, const SignalChain& chain, const AmplifierDrive& drive) {
    s.cascade = InputSections(chain.filters);
    s.PMAX = RatedPowerW(drive);
}

std::complex<double> FiltersAt(const FilterChain& chain, double f) {
    return CascadeAt(InputSections(chain), {0, 2 * std::numbers::pi * f});
}

BoxResponse ThroughChain(BoxResponse r, const FilterChain& chain) {
    if (chain.empty()) return r;
    const std::vector<AnalogSection> sections = InputSections(chain);
    const auto at = [sections](double f) { return CascadeAt(sections, {0, 2 * std::numbers::pi * f}); };
    // Each new function captures the old one by value before replacing it, along with the
    // sections, so the response depends on neither the caller's chain nor itself. The room's gain
    // is a plain factor on the level; it adds no delay and is left out of the excursion and port
    // speed.
    r.transfer = [t = r.transfer, at, chain](double f) {
        return t(f) * at(f) * std::pow(10.0, RoomGainDb(chain, f) / 20);
    };
    r.group_delay_s = [g = r.group_delay_s, sections](double f) {
        return g(f) + FiltersDelayS(sections, 2 * std::numbers::pi * f);
    };
    r.excursion_mm = [x = r.excursion_mm, at](double f) { return x(f) * std::abs(at(f)); };
    if (r.port_speed) r.port_speed = [v = r.port_speed, at](double f) { return v(f) * std::abs(at(f)); };
    return r;
}

}  // namespace tvk

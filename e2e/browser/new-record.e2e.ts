// The new-record drawer over the demo business on 2026-07-12: every kind of
// record created through the form and found in local storage, a refusal of
// the engine, the backdrop, and a save the store refuses.
import { describe, expect, it } from 'vitest';
import type { AppState } from '../../ui/state/types';
import { openDashboard, refuseSaving, storedText, withSessionPerTest } from './harness';
import { emptyBusiness } from './pages';

const session = withSessionPerTest(openDashboard);

const drawer = () => session.page.getByRole('complementary', { name: 'Yeni finans kaydı' });
const stored = async () => JSON.parse((await storedText(session.page))!) as AppState;

async function openNewRecord(kind?: string) {
  await session.page.getByRole('button', { name: 'Yeni kayıt' }).click();
  if (kind) await drawer().getByLabel('Kayıt türü').selectOption({ label: kind });
}

/** Types each text into the field of that name; a name ending in '▾' picks the option of that label. */
async function fill(fields: Record<string, string>) {
  for (const [name, value] of Object.entries(fields)) {
    const field = drawer().getByLabel(name.replace(/ ▾$/, ''), { exact: true });
    if (name.endsWith('▾')) await field.selectOption({ label: value });
    else await field.fill(value);
  }
}

async function submit(button: string) {
  await drawer().getByRole('button', { name: button }).click();
  await drawer().waitFor({ state: 'detached' });
}

describe('the new-record drawer', () => {
  it('creates a dealer debt, a receivable, a card with its first statement and a further statement', async () => {
    await openNewRecord();
    await fill({ 'Bayi ▾': '+ Yeni bayi ekle', 'Bayi adı': 'Ege Kumaş', 'Borç tutarı': '1.250,50', 'Para birimi ▾': 'USD — Amerikan doları' });
    expect(await drawer().getByLabel('Alım günü kuru').inputValue()).toBe('41.45');
    await fill({ 'Alım günü kuru': '40,9', 'Vade (gün)': '45', Açıklama: 'Perdelik kumaş', 'Belge / fatura numarası': 'EK-118' });
    expect(await drawer().locator('.drawer-info').first().innerText()).toBe(
      'Vade tarihi: 26 Ağu 2026 · Bayilerde hafta sonu/tatil kaydırması yapılmaz, o gün ödenir.',
    );
    await submit('Borcu ekle');
    expect(await session.page.locator('.toast').innerText()).toContain('Bayi borcu eklendi.');

    await openNewRecord('Pazaryeri tahsilatı');
    await fill({
      'Pazaryeri ▾': '+ Yeni pazaryeri ekle',
      'Pazaryeri adı': 'Pazarama',
      'Haftalık ödeme günü ▾': 'Perşembe',
      'Bekleme süresi': '10',
      'Tatil kaydırma kuralı ▾': 'Önceki iş gününe taşı',
      'Tahsilat tutarı': '8.420,75',
      'Beklenen tarih': '2026-07-20',
      'Kesinlik ▾': 'Tahmini',
      Açıklama: '28. hafta',
    });
    await submit('Tahsilatı ekle');

    await openNewRecord('Kredi kartı');
    await fill({ 'Banka adı': 'Ziraat', 'Kart adı': 'Bankkart', 'Son dört hane': '7788', 'Kart limiti': '75000', 'Hesap kesim günü': '5', 'Son ödeme günü': '15' });
    await drawer().getByLabel('İlk ekstreyi de ekle').check();
    await fill({ 'Hesap kesim tarihi': '2026-07-05', 'Son ödeme tarihi': '2026-07-15', 'Dönem borcu': '12.500,00', 'Güncel borç': '14000', 'Asgari ödeme': '2.500,00' });
    await submit('Kartı oluştur');

    await openNewRecord('Kart dönemi / ekstre');
    await fill({ 'Kredi kartı ▾': 'Ziraat · Bankkart', 'Hesap kesim tarihi': '2026-08-05', 'Son ödeme tarihi': '2026-08-15', 'Dönem borcu': '9000', 'Güncel borç': '9000', 'Asgari ödeme': '1800' });
    await submit('Ekstreyi ekle');

    const state = await stored();
    const dealer = state.dealers.find((candidate) => candidate.name === 'Ege Kumaş')!;
    expect(state.dealerDebts.filter((debt) => debt.dealerId === dealer.id)).toEqual([
      expect.objectContaining({
        amountMinor: 125050, currency: 'USD', entryRateMinor: 4090, debtDate: '2026-07-12', termDays: 45,
        dueDate: '2026-08-26', description: 'Perdelik kumaş', documentNo: 'EK-118', payments: [], origin: 'user',
      }),
    ]);
    const market = state.marketplaces.find((candidate) => candidate.name === 'Pazarama')!;
    expect(market).toMatchObject({ paymentWeekday: 4, waitingDays: 10, shiftStrategy: 'previous-business-day', active: true });
    expect(state.receivables.filter((receivable) => receivable.marketplaceId === market.id)).toEqual([
      expect.objectContaining({ amountMinor: 842075, currency: 'TRY', expectedDate: '2026-07-20', description: '28. hafta', certainty: 'estimated', collectedMinor: 0 }),
    ]);
    const card = state.cards.find((candidate) => candidate.name === 'Bankkart')!;
    expect(card).toMatchObject({ bank: 'Ziraat', last4: '7788', limitMinor: 7_500_000, statementDay: 5, dueDay: 15, shiftStrategy: 'next-business-day' });
    expect(state.statements.filter((statement) => statement.cardId === card.id).map(({ statementDate, dueDate, statementMinor, currentMinor, minimumMinor }) => [statementDate, dueDate, statementMinor, currentMinor, minimumMinor])).toEqual([
      ['2026-07-05', '2026-07-15', 1_250_000, 1_400_000, 250_000],
      ['2026-08-05', '2026-08-15', 900_000, 900_000, 180_000],
    ]);
  });

  it('shows a refusal in the error line and stores nothing; switching the kind empties it and keeps every text', async () => {
    const before = await storedText(session.page);
    await openNewRecord();
    // A required field left empty stops the form before anything runs.
    await drawer().getByRole('button', { name: 'Borcu ekle' }).click();
    expect(await drawer().getByRole('alert').count()).toBe(0);

    await drawer().getByLabel('Kayıt türü').selectOption({ label: 'Kredi kartı' });
    await fill({ 'Banka adı': 'Ziraat', 'Kart adı': 'Bankkart', 'Son dört hane': '12a4', 'Kart limiti': '1000' });
    await drawer().getByLabel('İlk ekstreyi de ekle').check();
    await fill({ 'Dönem borcu': '500', 'Güncel borç': '500', 'Asgari ödeme': '100' });
    await drawer().getByRole('button', { name: 'Kartı oluştur' }).click();
    expect(await drawer().getByRole('alert').innerText()).toBe('Son dört hane 4 rakam olmalıdır.');
    expect(await storedText(session.page)).toBe(before);

    await drawer().getByLabel('Kayıt türü').selectOption({ label: 'Kart dönemi / ekstre' });
    expect(await drawer().getByRole('alert').count()).toBe(0);
    expect(await drawer().getByLabel('Dönem borcu').inputValue()).toBe('500');
    await drawer().getByLabel('Kayıt türü').selectOption({ label: 'Kredi kartı' });
    expect(await drawer().getByLabel('Son dört hane').inputValue()).toBe('12a4');
    expect(await drawer().getByLabel('Banka adı').inputValue()).toBe('Ziraat');
  });

  it('with no dealer, card or marketplace offers new ones, and a statement only the notice and the refusal', async () => {
    // The guided tour already ended, so it does not cover the drawer after the reload.
    const empty = emptyBusiness();
    await session.page.evaluate((text) => localStorage.setItem('pelvar:v1', text), JSON.stringify(empty));
    await session.page.reload();
    await openNewRecord();
    expect(await drawer().getByLabel('Bayi', { exact: true }).locator('option').allInnerTexts()).toEqual(['+ Yeni bayi ekle']);
    expect(await drawer().getByLabel('Bayi adı').isVisible()).toBe(true);
    await drawer().getByLabel('Kayıt türü').selectOption({ label: 'Pazaryeri tahsilatı' });
    expect(await drawer().getByLabel('Pazaryeri adı').isVisible()).toBe(true);

    await drawer().getByLabel('Kayıt türü').selectOption({ label: 'Kart dönemi / ekstre' });
    expect(await drawer().getByRole('alert').allInnerTexts()).toEqual(['Önce bir kredi kartı oluşturun.']);
    await drawer().getByRole('button', { name: 'Ekstreyi ekle' }).click();
    expect(await drawer().getByRole('alert').allInnerTexts()).toEqual(['Önce bir kredi kartı oluşturun.', 'Kredi kartı bulunamadı.']);
    expect(JSON.parse((await storedText(session.page))!)).toEqual(empty);
  });

  it('closes on a mouse-down on the dimmed area only, with any button, and on no key', async () => {
    await openNewRecord();
    await session.page.keyboard.press('Escape');
    await drawer().getByRole('heading', { name: 'Yeni kayıt' }).click();
    // A text selection dragged out of a field ends on the dimmed area.
    const field = await drawer().getByLabel('Açıklama').boundingBox();
    await session.page.mouse.move(field!.x + 20, field!.y + field!.height / 2);
    await session.page.mouse.down();
    await session.page.mouse.move(60, 450, { steps: 5 });
    await session.page.mouse.up();
    expect(await drawer().isVisible()).toBe(true);

    await session.page.mouse.click(60, 450, { button: 'right' });
    await drawer().waitFor({ state: 'detached' });
  });

  it('after a save the store refused, a second press stores the record once, and undo still removes it', async () => {
    await openNewRecord();
    await fill({ 'Borç tutarı': '500', Açıklama: 'Tek kayıt' });
    const allowSaving = await refuseSaving(session.page);
    const press = () => drawer().getByRole('button', { name: 'Borcu ekle' }).click();
    const debtsNamed = async () => (await stored()).dealerDebts.filter((debt) => debt.description === 'Tek kayıt').length;

    await press();
    expect(await drawer().getByRole('alert').innerText()).toBe('Kayıt oluşturulamadı.');
    // A further press saves the debt already shown, so its fields take no edits that would be lost.
    expect(await drawer().getByLabel('Borç tutarı').isDisabled()).toBe(true);
    await press();
    expect(await drawer().getByRole('alert').innerText()).toBe('Kayıt oluşturulamadı.');
    expect(await debtsNamed()).toBe(0);

    await allowSaving();
    await submit('Borcu ekle');
    expect(await debtsNamed()).toBe(1);
    await session.page.locator('.toast').getByRole('button', { name: 'Geri al' }).click();
    await expect.poll(debtsNamed).toBe(0);
  });
});

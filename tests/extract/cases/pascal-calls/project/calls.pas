unit Calls;

interface

const
  SGreeting = 'Hello from a constant';

implementation

procedure Show(const s: string);
begin
end;

begin
  Show(_('Plain call'));
  Show(gettext('With gettext'));
  Show(GetText('Any letter case'));
  Show(_ ('Blank before the parenthesis'));
  Show(_('It''s quoted'));
  Show(_('Line' + #13#10 + 'break'));
  Show(_('Hex' + #$41 + 'code'));
  Show(_('a' + sLineBreak + 'b'));
  Show(_(SGreeting));
  Show(_(SUnknown));
  Show(_('42'));
  Show(_('-7'));
  Show(_('042'));
  Show(_('+7'));
  Show(MyGettext('not a call'));
  Show(x_('not a call either'));
  Show(_x);
  CallbackFunction(_('dropped: FUNCTION on the line'));
  // first comment line
  // second comment line
  Show(_('first') + _('second'));
  // lost by the blank line

  Show(_('no comment'));
  Show(_('continued ' +
         'over two lines'));
  Show(_('continued with the plus'
    + ' on the next line'));
  s := _('not connected'
    );
  Show(dgettext('units', 'Unit text'));
  Show(dcgettext('units', 'With category', LC_MESSAGES));
  Show(ngettext('one file', '%d files', n));
  Show(dngettext('units', 'one unit', '%d units', n));
  Show(ngettext('one line',
                '%d lines', n));
  Show(dgettext('units' 'missing comma'));
  Show(dgettext(SomeVariable, 'Empty domain'));
  Show(_('Plain call'));
  Show(_('Same text' + ' twice')); Show(_('Same text twice'));
end.

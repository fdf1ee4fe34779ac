<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l08_1_mg_keys" type="scene_resource">
		<geometry name="background" model="mg_keys_back" local="1 0 0 0 1 0 0 0 1 140 112 30"/>
		<geometry name="back_initial" model="mg_keys_initial" local="1 0 0 0 1 0 0 0 1 156 150 20">
			<geometry name="cursor_left" model="mg_keys_cursor" local="1 0 0 0 1 0 0 0 1 170 210 -30"/>
		</geometry>
		<geometry name="back_changeds" model="mg_keys_changed" local="1 0 0 0 1 0 0 0 1 528 150 20">
			<geometry name="cursor_rights" model="mg_keys_cursor" local="1 0 0 0 1 0 0 0 1 170 210 -30"/>
		</geometry>
		<geometry name="border_2" model="mg_keys_divider" local="1 0 0 0 1 0 0 0 1 488 140 5"/>
		<text name="keys_all_number" color="1 0.9 0.6 1" model="mg_counter" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 490 590 -2"/>
		<geometry name="item1" model="mg_keys_item_1" local="1 0 0 0 1 0 0 0 1 608 365 6"/>
		<geometry name="item2" model="mg_keys_item_2" local="1 0 0 0 1 0 0 0 1 703 210 4"/>
		<geometry name="item3" model="mg_keys_item_3" local="1 0 0 0 1 0 0 0 1 830 420 6"/>
		<geometry name="item4" model="mg_keys_item_4" local="1 0 0 0 1 0 0 0 1 768 360 6"/>
		<geometry name="key1" model="mg_keys_key_1" local="1 0 0 0 1 0 0 0 1 578 230 8"/>
		<geometry name="key2" model="mg_keys_key_2" local="1 0 0 0 1 0 0 0 1 703 225 8"/>
		<geometry name="key3" model="mg_keys_key_3" local="1 0 0 0 1 0 0 0 1 828 240 8"/>
		<object name="key_place1" local="1 0 0 0 1 0 0 0 1 618 445 8"/>
		<object name="key_place2" local="1 0 0 0 1 0 0 0 1 698 445 8"/>
		<object name="key_place3" local="1 0 0 0 1 0 0 0 1 778 445 8"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>

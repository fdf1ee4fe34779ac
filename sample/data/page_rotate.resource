<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="page_rotate" type="scene_resource">
		<render_target name="rt" motion="fade">
			<add_motion name="disappear" first="2" last="3" length="0.6"/>
			<!-- The diary opens with this: the page shows again after the last disappear faded it out. -->
			<add_motion name="no_loading" first="1" last="1" length="0.05"/>
			<object name="target"/>
		</render_target>
	</resource>
</resources>
